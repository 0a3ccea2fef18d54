// The list of checks, and the growth measure that several of them use.
#include "tools/workbench/check_list.h"

#include "tools/reader/process_counts.h"

const char kCheckLanguage[] = "Workbench";
const char kCheckMark[] = " [wb]";

const Check kChecks[] = {
    {"entry", "the entry point: one descriptor, in order, restored at every call", CheckEntry},
    {"probe", "the probe with edge and random inputs", CheckProbe},
    {"convert", "the converter with edge and random inputs and huge tab widths", CheckConvert},
    {"option-values", "option values as the reader may restore them", CheckOptionValues},
    {"texts", "thousands of text requests, with and without a language file", CheckTexts},
    {"no-language-dir", "texts and dialogs with a null or missing language directory",
     CheckMissingLanguage},
    {"dialogs", "every dialog opened and ended again and again", CheckDialogs},
};
const int kCheckCount = sizeof(kChecks) / sizeof(kChecks[0]);

GrowthWatch::GrowthWatch() {
  ProcessCounts counts = TakeProcessCounts();
  handles = counts.handles;
  heap_bytes = counts.heap_bytes;
}

// A little slack: the C runtime and the system may keep a few bytes of their own on the way.
std::string GrowthWatch::Growth(const char* over) const {
  ProcessCounts now = TakeProcessCounts();
  std::string growth;
  if (now.handles > handles + 2) {
    growth = std::to_string(now.handles - handles) + " more open handles";
  }
  if (now.heap_bytes > heap_bytes + 16384) {
    if (!growth.empty()) growth += " and ";
    growth += std::to_string(now.heap_bytes - heap_bytes) + " more heap bytes";
  }
  return growth.empty() ? "" : growth + " after " + over;
}
