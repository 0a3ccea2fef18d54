// What the plug-in will make of one language file, explained line by line.
#ifndef KIT_WORKBENCH_LANGUAGE_CHECK_H
#define KIT_WORKBENCH_LANGUAGE_CHECK_H

#include <stdint.h>

#include <string>
#include <vector>

enum Severity {
  kPassedOver,  // the plug-in will pass the whole file over
  kWarning,     // an entry is ignored, cut, missing, or will not fit
  kNote,        // worth knowing, nothing wrong: the file serves another language
  // A text the file does not translate yet (no entry, a mark, the English text): progress, not a
  // fault, so it is counted apart from the errors and warnings and never changes the exit code.
  kUntranslated,
};

struct Finding {
  int line;  // 1-based, counting line ends as editors do (CR LF, LF, CR); 0 for the whole file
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
  bool serves = false;     // header_ok, and the language line names the language asked for
  std::string language;    // the language line, when there is one
  std::vector<Finding> findings;
  std::vector<UsedEntry> entries;  // the first entry of each asked identifier
};

// Examines `bytes`, the whole file, against the plug-in's `identity` line. With `language`
// non-empty, a file that serves another language gets a note.
LanguageFileReport CheckLanguageFile(const std::string& bytes, const std::string& identity,
                                     const std::string& language);

#endif
