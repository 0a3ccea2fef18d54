// Which language file the plug-in takes, by its own header rule, and where an entry lies.
#include "kit/workbench/language_match.h"

#include <string.h>
#include <windows.h>

#include "kit/contract/guards.h"
#include "kit/contract/language_header.h"
#include "kit/shared/files.h"

std::string MatchingLanguageFile(const std::string& dir, const std::string& identity,
                                 const std::string& language) {
  for (const std::string& name : LanguageFileNames(dir)) {
    std::string bytes, error;
    if (!ReadWholeFile(PathInDirectory(dir, name), kLargestLanguageFile, &bytes, &error)) continue;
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
    if (p[0] == '\r' && p[1] == '\n' && strncmp(p + 2, key.c_str(), key.size()) == 0) {
      return line + 1;
    }
  }
  return 0;
}
