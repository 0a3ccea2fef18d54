// Directory search and header test, using the plug-in's own header rule.
#include "tools/workbench/language_files.h"

#include <string.h>
#include <windows.h>

#include "base/guards.h"
#include "lang/language_header.h"
#include "tools/workbench/files.h"

// Lists a directory's .lng files in the order the system's search returns them, and picks the
// first whose leading bytes pass the header test. Subdirectories are left out, and a directory
// that cannot be searched gives an empty list, so no match. EntryLine works apart from both, on
// text already in memory.
std::vector<std::string> LanguageFileNames(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  SearchGuard search(FindFirstFileA(JoinPath(dir, "*.lng").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(search.get(), &found));
  return names;
}

std::string MatchingLanguageFile(const std::string& dir, const std::string& identity,
                                 const std::string& language) {
  for (const std::string& name : LanguageFileNames(dir)) {
    std::string bytes, error;
    // A file that cannot be read is skipped and its error dropped, so the search goes on with the
    // next name.
    if (!ReadWholeFile(JoinPath(dir, name), kLargestLanguageFile, &bytes, &error)) continue;
    uint32_t n = bytes.size() < kLanguageHeaderBytes ? static_cast<uint32_t>(bytes.size())
                                                     : kLanguageHeaderBytes;
    if (LanguageHeaderMatches(bytes.data(), n, identity.c_str(), language.c_str())) return name;
  }
  return "";
}

int EntryLine(const std::string& text, int32_t text_id) {
  std::string key = std::to_string(text_id) + "=";
  const char* begin = text.c_str();
  const char* end = begin + strlen(begin);
  int line = 1;
  for (const char* p = begin; p + 1 < end; ++p) {
    if (*p == '\n') ++line;
    // Key 7 gives "7=", which cannot match "70=".
    if (p[0] == '\r' && p[1] == '\n' && strncmp(p + 2, key.c_str(), key.size()) == 0) {
      return line + 1;
    }
  }
  return 0;
}
