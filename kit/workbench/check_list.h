// The checks of `workbench check`. Each runs in a child process of its own (`check-one`), on a
// freshly loaded plug-in whose GlobalAlloc blocks are guarded, and records what it finds.
#ifndef KIT_WORKBENCH_CHECK_LIST_H
#define KIT_WORKBENCH_CHECK_LIST_H

#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "kit/reader/stand_in_reader.h"

// An input for the plug-in, and how to name it in a report. A foreign input is made of bytes of
// no document (nothing of a sample's): the plug-in can tell that it is not one of its own.
struct Input {
  std::string label;
  std::string bytes;
  bool foreign = false;
};

struct CheckContext {
  StandInReader* reader;
  std::mt19937* random;
  std::vector<Input> samples;  // documents of the plug-in's format, labelled "the sample NAME"
  std::string no_sample;       // why there is none, when there is none
  std::string language_dir;    // holds workbench.lng, every text marked with kMark
  std::vector<std::string> problems;
  std::vector<std::string> passed_over;  // parts not checked, and why; never a failure

  int unlisted = 0;  // problems beyond the first few of a kind, only counted
  size_t telling_length = std::string::npos;  // TellingLength, once learnt

  PluginDescriptor& descriptor() { return *reader->descriptor(); }
  // A problem that is always listed.
  void Fail(const std::string& problem) { problems.push_back(problem); }
  // One of possibly many like it: the first 8 are listed, the rest counted.
  void Note(const std::string& problem) {
    if (problems.size() < 8) {
      problems.push_back(problem);
    } else {
      ++unlisted;
    }
  }
  // A part that needs a document of the format, passed over when there is no sample.
  bool HasSamples(const char* part) {
    if (!samples.empty()) return true;
    passed_over.push_back(std::string(part) + ": " + no_sample);
    return false;
  }
  uint32_t Random(uint32_t below) { return static_cast<uint32_t>((*random)() % below); }
};

// The name of the language of the check's language file, and the mark before each of its texts:
// at the front, in letters whose case does not count, so that it shows also in a text that the
// plug-in cuts or changes on its way into a control.
extern const char kCheckLanguage[];
extern const char kCheckMark[];

// Whether a text that the plug-in shows came from the check's language file: it holds the mark, in
// any letter case, or is cut within it.
bool HasCheckMark(const std::string& shown);

struct Check {
  const char* name;
  const char* what;
  void (*run)(CheckContext* context);
};

extern const Check kChecks[];
extern const int kCheckCount;

// The checks, grouped by what they call.
void CheckEntry(CheckContext* context);
void CheckProbe(CheckContext* context);
void CheckConvert(CheckContext* context);
void CheckOptionValues(CheckContext* context);
void CheckTexts(CheckContext* context);
void CheckMissingLanguage(CheckContext* context);
void CheckDialogs(CheckContext* context);
void CheckReaderOrder(CheckContext* context);

// Growth of handles, heap, committed pages and GDI and USER objects over a stretch of calls, as a
// problem text ("" when none). Where the GUI objects cannot be counted, no growth of them is
// claimed: GuiGrowthNotMeasured says so.
struct GrowthWatch {
  GrowthWatch();
  std::string Growth(const char* over) const;
  uint32_t handles;
  uint64_t heap_bytes;
  uint64_t committed;
  bool gui_measured;
  uint32_t gdi_objects;
  uint32_t user_objects;
};

// Why a watch of this process could not count GDI and USER objects ("" when it could, or when no
// watch ran), for the check's "passed over" lines.
std::string GuiGrowthNotMeasured();

#endif
