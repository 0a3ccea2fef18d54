// What the plug-in will make of one language file, explained line by line.
#ifndef TOOLS_WORKBENCH_LANGUAGE_CHECK_H
#define TOOLS_WORKBENCH_LANGUAGE_CHECK_H

#include <stdint.h>

#include <string>
#include <vector>

enum Severity {
  kPassedOver,  // the plug-in will pass the whole file over
  kWarning,     // an entry is ignored, cut, missing, or will not fit
};

struct Finding {
  int line;  // 1-based, counting LF line ends as editors do; 0 for the file as a whole
  Severity severity;
  std::string message;
};

// An entry as the plug-in will use it.
struct UsedEntry {
  int32_t text_id;
  int line;
  std::string text;  // as the plug-in stores it: escapes turned into CR LF, cut to 1,023
};

struct LanguageFileReport {
  bool header_ok = false;  // identity line and language line in order
  std::string language;    // the language line, when there is one
  std::vector<Finding> findings;
  std::vector<UsedEntry> entries;  // the first entry of each asked identifier
};

// Examines `bytes`, the whole file. With `language` non-empty, a file that does not serve it is
// reported as passed over.
LanguageFileReport CheckLanguageFile(const std::string& bytes, const std::string& language);

#endif
