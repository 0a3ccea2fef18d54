// Reading and writing whole files.
#include "tools/workbench/files.h"

#include <windows.h>

#include "base/guards.h"
#include "tools/workbench/console_text.h"

// Read in pieces up to the limit: a device such as /dev/zero has no size to ask for.
bool ReadWholeFile(const std::string& path, uint32_t limit, std::string* bytes,
                   std::string* error) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) {
    *error = "cannot read " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  LARGE_INTEGER size = {};
  // Refuses a file that is too large before any of it is read. When the size cannot be had, the
  // check inside the loop does the work.
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > limit) {
    *error = path + " has " + std::to_string(size.QuadPart) + " bytes, more than the " +
             std::to_string(limit >> 20) + " MiB the workbench takes";
    return false;
  }
  bytes->clear();
  // A known size is at most `limit` here, so the cast loses nothing.
  bytes->reserve(static_cast<size_t>(size.QuadPart));
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &got, NULL) && got > 0) {
    // Tested before the append, so `bytes` never grows past `limit`, even if more arrives than the
    // size announced.
    if (bytes->size() + got > limit) {
      *error =
          path + " has more than the " + std::to_string(limit >> 20) + " MiB the workbench takes";
      // A refused file leaves no partial content with the caller.
      bytes->clear();
      return false;
    }
    bytes->append(buffer, got);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const char* bytes, size_t size, std::string* error) {
  // CREATE_ALWAYS empties an existing file at once, so its old content is gone even if the write
  // then fails.
  FileGuard file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  DWORD written = 0;
  if (file.get() == INVALID_HANDLE_VALUE ||
      !WriteFile(file.get(), bytes, static_cast<DWORD>(size), &written, NULL) || written != size) {
    *error = "cannot write " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing path has to be
  // ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A directory named with forward slashes keeps them, so a printed path has one kind.
std::string JoinPath(const std::string& dir, const std::string& name) {
  size_t last = dir.find_last_of("\\/");
  bool forward = last != std::string::npos && dir[last] == '/';
  // A separator at the end is not doubled: "lang/" and "x" give "lang/x". Otherwise the last
  // separator in `dir` decides: "a/b" gives "a/b/x", and "lang", which has none, gives "lang\x".
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir + name;
  return dir + (forward ? "/" : "\\") + name;
}
