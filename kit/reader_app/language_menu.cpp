// Listing the languages of a language directory.
#include "kit/reader_app/language_menu.h"

#include <windows.h>

#include "kit/contract/guards.h"
#include "kit/shared/files.h"

namespace {

// The header lines lie within the first kilobyte of a language file.
const DWORD kHeaderBytes = 1024;

// The second line of the file's beginning, or "" when there is none.
std::string SecondLine(const std::string& path) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  char head[kHeaderBytes];
  DWORD got = 0;
  if (file.get() == INVALID_HANDLE_VALUE || !ReadFile(file.get(), head, sizeof(head), &got, NULL)) {
    return std::string();
  }
  std::string text(head, got);
  size_t first_end = text.find("\r\n");
  if (first_end == std::string::npos) return std::string();
  size_t second_end = text.find("\r\n", first_end + 2);
  if (second_end == std::string::npos) return std::string();
  return text.substr(first_end + 2, second_end - first_end - 2);
}

}  // namespace

std::vector<std::string> ListLanguages(const std::string& directory) {
  std::vector<std::string> names;
  // Names of devices are left out (aux.lng would open the device, whose reading can wait for ever).
  for (const std::string& file : LanguageFileNames(directory)) {
    std::string name = SecondLine(PathInDirectory(directory, file));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}
