// The list of checks, and the growth measure that several of them use.
#include "kit/workbench/check_list.h"

#include <windows.h>

#include "kit/reader/process_counts.h"

const char kCheckLanguage[] = "Workbench";
const char kCheckMark[] = "[wb] ";

bool HasCheckMark(const std::string& shown) {
  std::string lower = shown;
  CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
  const std::string mark = std::string(kCheckMark).substr(0, 4);  // "[wb]", without its blank
  return lower.find(mark) != std::string::npos ||
         (!lower.empty() && mark.compare(0, lower.size(), lower) == 0);
}

const Check kChecks[] = {
    {"entry", "the entry point: one descriptor, in order, restored at every call", CheckEntry},
    {"probe", "the probe with edge and random inputs", CheckProbe},
    {"convert", "the converter with edge and random inputs and huge tab widths", CheckConvert},
    {"option-values", "option values as the reader may restore them", CheckOptionValues},
    {"texts", "thousands of text requests, with and without a language file", CheckTexts},
    {"no-language-dir", "texts and dialogs with a null or missing language directory",
     CheckMissingLanguage},
    {"dialogs", "every dialog opened and ended again and again", CheckDialogs},
    {"reader-order", "texts, probe, convert, a dialog and convert again, as a reader calls them",
     CheckReaderOrder},
};
const int kCheckCount = sizeof(kChecks) / sizeof(kChecks[0]);

namespace {

// Written by GrowthWatch: a watch ran where GDI and USER objects could not be counted.
bool gui_not_measured = false;

}  // namespace

GrowthWatch::GrowthWatch() {
  ProcessCounts counts = TakeProcessCounts();
  handles = counts.handles;
  heap_bytes = counts.heap_bytes;
  committed = counts.committed;
  gui_measured = counts.gui_measured;
  gdi_objects = counts.gdi_objects;
  user_objects = counts.user_objects;
  if (!gui_measured) gui_not_measured = true;
}

std::string GuiGrowthNotMeasured() {
  return gui_not_measured ? "growth of GDI and USER objects: not measured here (the system gives "
                            "no count of them)"
                          : "";
}

// A little slack: the C runtime and the system may keep a few bytes of their own on the way.
std::string GrowthWatch::Growth(const char* over) const {
  ProcessCounts now = TakeProcessCounts();
  std::string growth;
  if (now.handles > handles + 2) {
    growth = std::to_string(now.handles - handles) + " more open handles";
  }
  auto add = [&growth](const std::string& more) {
    growth += (growth.empty() ? "" : " and ") + more;
  };
  if (now.heap_bytes > heap_bytes + 16384) {
    add(std::to_string(now.heap_bytes - heap_bytes) + " more heap bytes");
  }
  // The heaps commit in steps of their own; a megabyte is far beyond them.
  if (now.committed > committed + (1u << 20)) {
    add(std::to_string((now.committed - committed) >> 10) + " KiB more committed memory");
  }
  if (gui_measured && now.gdi_objects > gdi_objects + 2) {
    add(std::to_string(now.gdi_objects - gdi_objects) + " more GDI objects");
  }
  if (gui_measured && now.user_objects > user_objects + 2) {
    add(std::to_string(now.user_objects - user_objects) + " more " + UserObjectsCounted());
  }
  return growth.empty() ? "" : growth + " after " + over;
}
