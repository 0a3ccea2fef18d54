// Temporary language directories for the tests.
#include "kit/tests/support/language_dir.h"

#include <windows.h>

#include <vector>

#include "profile.h"

// Gives a test a directory of its own under the system's temporary folder, for as long as a
// TempLanguageDir lives. The constructor picks and creates the path, the writers put files and
// subdirectories below it, and the destructor deletes the whole tree. File calls go through
// LongPath, so names may nest beyond MAX_PATH.
std::string LanguageHeader(const std::string& language_name) {
  return std::string(CONVERTER_IDENTITY_LINE) + "\r\n" + language_name + "\r\n";
}

// The "\\?\" form of an ASCII path, so that the wide calls take it beyond MAX_PATH.
static std::wstring LongPath(const std::string& path) {
  std::wstring wide = L"\\\\?\\";
  // Through unsigned char, so that a byte from 0x80 up is not sign-extended.
  for (char c : path) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

static void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring child = path + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &entry));
    // Closed before the removal below, since an open search handle can keep the directory in
    // place.
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

TempLanguageDir::TempLanguageDir() {
  static unsigned made = 0;
  char temp[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp, length);
  // Windows does not collapse doubled backslashes after the "\\?\" prefix, so the trailing one
  // goes.
  if (!path_.empty() && path_.back() == '\\') path_.pop_back();
  path_ += "\\" CONVERTER_NAME "-lang-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++made);
  // Process ids are reused, so a run that was cut short may have left this name behind.
  RemoveTree(LongPath(path_));
  CreateDirectoryW(LongPath(path_).c_str(), NULL);
}

TempLanguageDir::~TempLanguageDir() { RemoveTree(LongPath(path_)); }

bool TempLanguageDir::WriteFile(const std::string& name, const std::string& bytes) const {
  HANDLE file = CreateFileW(LongPath(path_ + "\\" + name).c_str(), GENERIC_WRITE, 0, NULL,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool TempLanguageDir::MakeDirectory(const std::string& name) const {
  return CreateDirectoryW(LongPath(path_ + "\\" + name).c_str(), NULL) != 0;
}

// Writes `head`, then moves the end of the file to `size` without writing the bytes between; a
// `size` below the head's length cuts the head.
bool TempLanguageDir::WriteSparseFile(const std::string& name, const std::string& head,
                                      uint64_t size) const {
  if (!WriteFile(name, head)) return false;
  HANDLE file = CreateFileW(LongPath(path_ + "\\" + name).c_str(), GENERIC_WRITE, 0, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  BOOL ok = SetFilePointerEx(file, end, NULL, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return ok != 0;
}
