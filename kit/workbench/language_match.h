// The reader's language directory as the plug-in reads it: which of its files the plug-in takes
// for a language, learnt from the plug-in itself, and where an entry lies.
#ifndef KIT_WORKBENCH_LANGUAGE_MATCH_H
#define KIT_WORKBENCH_LANGUAGE_MATCH_H

#include <stdint.h>

#include <string>
#include <vector>

#include "kit/reader/stand_in_reader.h"
#include "kit/shared/files.h"

// The file of `dir` that the plug-in loaded in `reader` takes for `language`, "" when it takes
// none. Learnt by asking it, in its own order and by its own rules: in a copy of the directory
// every file keeps its name, its size and its first two lines, and each entry for one of `ids`
// names its file; the texts that get_text then gives tell which file it read. The reader's
// language settings are restored afterwards. False, with `error`, when the copy cannot be made.
bool TakenLanguageFile(StandInReader* reader, const std::string& dir, const std::string& language,
                       const std::vector<int32_t>& ids, std::string* taken, std::string* error);

// The line number (counting line ends as editors do: CR LF, LF alone, CR alone) of the entry
// that the plug-in takes for `text_id` from `text`, or 0 when there is none. `text` is read up to
// its first NUL.
int EntryLine(const std::string& text, int32_t text_id);

#endif
