// Translations that know their source: each entry of a language file may record the English text
// it translates, in a comment line above it that the plug-in passes over. lng-template writes the
// records; lng-check compares them with the plug-in's English texts of today.
#ifndef KIT_WORKBENCH_LANGUAGE_SOURCES_H
#define KIT_WORKBENCH_LANGUAGE_SOURCES_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "kit/workbench/language_check.h"

// The beginning of a record: "; English: " and the English text as an entry would write it (a
// line break as the four characters \r\n). It stands among the comment lines directly above its
// entry.
extern const char kEnglishRecord[];

// A text as an entry writes it: each CR LF, and each CR or LF alone, as the four characters
// backslash, r, backslash, n, so that it stays on its line.
std::string EscapedText(const std::string& text);

// The record line for `english`, without its line end.
std::string EnglishRecord(const std::string& english);

// A warning for each entry of `report` whose record differs from the plug-in's English text in
// `english` (by text identifier, escaped), with both texts: the translation is stale. With
// `unverified`, a warning for each entry that records no English text at all.
std::vector<Finding> CheckSourceRecords(const std::string& bytes, const LanguageFileReport& report,
                                        const std::map<int32_t, std::string>& english,
                                        bool unverified);

#endif
