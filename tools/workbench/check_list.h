// The checks of `workbench check`. Each runs in a child process of its own (`check-one`), on a
// freshly loaded plug-in whose GlobalAlloc blocks are guarded, and records what it finds.
#ifndef TOOLS_WORKBENCH_CHECK_LIST_H
#define TOOLS_WORKBENCH_CHECK_LIST_H

#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "tools/reader/stand_in_reader.h"

struct CheckContext {
  StandInReader* reader;
  std::mt19937* random;
  std::string sample;        // a document that the plug-in takes
  std::string language_dir;  // holds workbench.lng, every text marked with kMark
  std::vector<std::string> problems;

  int unlisted = 0;  // problems beyond the first few of a kind, only counted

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
  uint32_t Random(uint32_t below) { return static_cast<uint32_t>((*random)() % below); }
};

// The name of the language of the check's language file, and the mark behind each of its texts.
extern const char kCheckLanguage[];
extern const char kCheckMark[];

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

// Growth of handles and heap over a stretch of calls, as a problem text ("" when none).
struct GrowthWatch {
  GrowthWatch();
  std::string Growth(const char* over) const;
  uint32_t handles;
  uint64_t heap_bytes;
};

#endif
