// Reading and writing whole files.
#include "kit/shared/files.h"

#include "kit/contract/guards.h"
#include "kit/shared/system_message.h"

// Read in pieces up to the limit: a device such as /dev/zero has no size to ask for.
bool ReadWholeFile(const std::string& path, uint32_t limit, std::string* bytes, std::string* error,
                   const char* taker) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) {
    *error = "cannot read " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  LARGE_INTEGER size = {};
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > limit) {
    *error = path + " has " + std::to_string(size.QuadPart) + " bytes, more than the " +
             std::to_string(limit >> 20) + " MiB " + taker + " takes";
    return false;
  }
  bytes->clear();
  bytes->reserve(static_cast<size_t>(size.QuadPart));
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &got, NULL) && got > 0) {
    if (bytes->size() + got > limit) {
      *error =
          path + " has more than the " + std::to_string(limit >> 20) + " MiB " + taker + " takes";
      bytes->clear();
      return false;
    }
    bytes->append(buffer, got);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const char* bytes, size_t size, std::string* error) {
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
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A directory named with forward slashes keeps them, so a printed path has one kind.
std::string PathInDirectory(const std::string& dir, const std::string& name) {
  size_t last = dir.find_last_of("\\/");
  bool forward = last != std::string::npos && dir[last] == '/';
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) return dir + name;
  return dir + (forward ? "/" : "\\") + name;
}

std::string ReadFromStart(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, NULL, FILE_BEGIN);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, NULL) && got > 0) text.append(buffer, got);
  return text;
}

std::vector<std::string> LanguageFileNames(const std::string& dir) {
  return FileNamesMatching(dir, "*.lng");
}

std::vector<std::string> FileNamesMatching(const std::string& dir, const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  SearchGuard search(FindFirstFileA(PathInDirectory(dir, pattern).c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return names;
  do {
    // A file named after a device (aux.lng) opens the device, whose reading may never end.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        DeviceNameProblem(found.cFileName).empty()) {
      names.push_back(found.cFileName);
    }
  } while (FindNextFileA(search.get(), &found));
  return names;
}

std::string AbsolutePath(const std::string& path) {
  char full[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, NULL);
  return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

// The system reads a device's name in the last part of a path, before any extension and without
// trailing spaces, in any case: "aux", "Com1.txt", "dir\\nul .lng".
std::string DeviceNameProblem(const std::string& path) {
  if (path.compare(0, 4, "\\\\.\\") == 0 || path.compare(0, 4, "//./") == 0) {
    return "names a device, not a file";
  }
  size_t slash = path.find_last_of("\\/");
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() >= 2 && name[1] == ':' && slash == std::string::npos) name.erase(0, 2);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  bool device = false;
  for (const char* d : kDevices) device = device || name == d;
  if (name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
      name[3] >= '1' && name[3] <= '9') {
    device = true;
  }
  return device ? "names the device " + name + ", not a file" : "";
}

static bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  FileGuard file(CreateFileA(path.c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL));
  return file.get() != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file.get(), info);
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::string full_a = AbsolutePath(a), full_b = AbsolutePath(b);
  if (lstrcmpiA(full_a.c_str(), full_b.c_str()) == 0) return true;
  BY_HANDLE_FILE_INFORMATION info_a, info_b;
  return FileIdentity(full_a, &info_a) && FileIdentity(full_b, &info_b) &&
         info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
         info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
         info_a.nFileIndexLow == info_b.nFileIndexLow;
}

std::string DeviceNamedLanguageFile(const std::string& dir) {
  WIN32_FIND_DATAA found;
  SearchGuard search(FindFirstFileA(PathInDirectory(dir, "*.lng").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return "";
  do {
    if (!DeviceNameProblem(found.cFileName).empty()) return found.cFileName;
  } while (FindNextFileA(search.get(), &found));
  return "";
}
