// The reader's language directory seen from outside: which of its ".lng" files the plug-in would
// load for a language (LanguageFileNames lists them).
#ifndef KIT_WORKBENCH_LANGUAGE_MATCH_H
#define KIT_WORKBENCH_LANGUAGE_MATCH_H

#include <stdint.h>

#include <string>
#include <vector>

#include "kit/shared/files.h"

// The first file of `dir` whose header (with `identity` as its first line) serves `language`, as
// the plug-in chooses it; "" when none.
std::string MatchingLanguageFile(const std::string& dir, const std::string& identity,
                                 const std::string& language);

// The line number (counting LF line ends, as editors do) of the entry that the plug-in takes for
// `text_id` from `text`, or 0 when there is none. `text` is read up to its first NUL.
int EntryLine(const std::string& text, int32_t text_id);

#endif
