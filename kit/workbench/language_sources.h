// Translations that know their source: each entry of a language file may record the English text
// it translates, in a comment line above it that the plug-in passes over. lng-template writes the
// records; lng-check compares them with the plug-in's English texts of today, and tells the
// entries that translate their text from those that wait for their translator.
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

// The beginning of the mark of an entry that waits for its translator: it holds the English text,
// or the translation of an English text that has changed since. lng-template marks every entry it
// writes, ./make.sh golden each entry it puts in or changes; the translator removes the mark.
extern const char kTranslateMark[];

// The beginning of a comment that says an entry is meant to read as the English text does (a word
// that is the same in the language, such as "OK").
extern const char kSameAsEnglish[];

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

// How far a file translates the plug-in's texts.
struct TranslationCount {
  int entries = 0;     // the texts the plug-in may take from a file
  int translated = 0;  // those the file gives a translation of
};

// A finding (kUntranslated) for each entry of `report` that does not translate its text yet: one
// marked with kTranslateMark, or one whose text is the plug-in's English text in `english` (by
// text identifier, escaped), unless that text holds no letter (a number, signs), is one of the
// plug-in's `names`, or a comment kSameAsEnglish stands above the entry. `count` gets `entries`,
// the number of texts the plug-in may take, and how many of them the file translates: an entry
// that is missing, empty or out of the plug-in's sight translates nothing.
std::vector<Finding> CheckTranslated(const std::string& bytes, const LanguageFileReport& report,
                                     const std::map<int32_t, std::string>& english,
                                     const std::vector<std::string>& names, int entries,
                                     TranslationCount* count);

#endif
