// Finding the samples of check, and telling a part of a document among them.
#include "tools/workbench/check_samples.h"

#include <algorithm>
#include <sstream>

#include "base/guards.h"
#include "tools/shared/files.h"
#include "tools/shared/plugin_calls.h"
#include "tools/workbench/converter_answer.h"
#include "tools/workbench/crash_guard.h"
#include "tools/workbench/plugin_open.h"
#include "tools/workbench/telling_length.h"

// Gathers the documents that the checks feed to the plug-in, from one named file or from a
// directory searched with each pattern of the file mask, then weeds out mere fragments by asking
// the converter and the probe. The search needs only the descriptor's data, while the second step
// calls into the plug-in and needs the samples already loaded. False means that a message about
// bad input was printed; finding no samples can still give true, with the reason in no_sample.
bool FindSamples(const Arguments& arguments, const PluginDescriptor& d, CheckContext* c) {
  std::vector<std::string> paths;
  if (arguments.Has("--sample")) {
    paths.push_back(arguments.Value("--sample"));
  } else {
    std::string full = AbsolutePath(arguments.positional[0]);
    // For a plug-in C:\p\x.dll the default is C:\p\samples, since the substring keeps the last
    // separator.
    std::string dir = arguments.Value(
        "--samples", (full.substr(0, full.find_last_of("\\/") + 1) + "samples").c_str());
    std::string mask;
    if (!ReadText(d.file_mask, MAX_PATH, &mask)) {
      c->no_sample = "the plug-in's file mask is not a readable text, so no sample can be found";
      return true;
    }
    std::vector<std::string> names;
    std::istringstream patterns(mask);
    std::string pattern;
    while (std::getline(patterns, pattern, ';')) {
      WIN32_FIND_DATAA found;
      SearchGuard search(FindFirstFileA(PathInDirectory(dir, pattern).c_str(), &found));
      // A pattern that matches nothing, or a directory that does not exist, only skips to the next
      // pattern.
      if (search.get() == INVALID_HANDLE_VALUE) continue;
      do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
          names.push_back(found.cFileName);
        }
      } while (FindNextFileA(search.get(), &found));
    }
    std::sort(names.begin(), names.end());
    // A file that matches two patterns, as a.txt does with *.txt and a.*, must be loaded once;
    // unique drops only neighbours, so the sort has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) paths.push_back(PathInDirectory(dir, name));
    c->no_sample = "no sample of " + mask + " in " + dir;
    // A directory named for its samples that holds none is a slip of the user's, not a pass.
    if (names.empty() && arguments.Has("--samples")) {
      ReportBadInput(arguments, "--samples " + dir + " holds no file of " + mask);
      return false;
    }
  }
  for (const std::string& path : paths) {
    Input sample = {"the sample " + path.substr(path.find_last_of("\\/") + 1), ""};
    std::string error;
    if (!ReadWholeFile(path, kLargestDocument, &sample.bytes, &error)) {
      ReportBadInput(arguments, error);
      return false;
    }
    c->samples.push_back(sample);
  }
  return true;
}

bool SamplesAreDocuments(const Arguments& arguments, CheckContext* c) {
  const PluginDescriptor& d = c->descriptor();
  // Telling a fragment takes both callbacks, so without either one every sample is let through.
  if (d.probe == NULL || d.convert == NULL) return true;
  for (const Input& sample : c->samples) {
    ConverterAnswer answer;
    {
      InCallback in("convert");
      answer = CallConverter(d, sample.bytes, 4);
    }
    ReleaseAnswer(answer);
    if (answer.result != kNotThisFormat) continue;
    int32_t probed = 0;
    {
      InCallback in("probe");
      probed = CallProbe(d, sample.bytes);
    }
    // A longer sample that the converter declines is a fault of the plug-in's, which the checks
    // report: a whole document of the format, even one the probe claims, is never too short.
    const size_t telling = probed == kProbeClaimed ? TellingLength(c) : 0;
    // When the probe does not claim the sample, telling is 0 and no size lies below it. With
    // telling at 16, a declined sample of 10 bytes is refused here and one of 16 passes.
    if (sample.bytes.size() < telling) {
      ReportBadInput(arguments, sample.label + " (" + std::to_string(sample.bytes.size()) +
                                    " bytes) is shorter than the " + std::to_string(telling) +
                                    " bytes that the plug-in needs to tell its documents: the "
                                    "probe cannot tell and the converter declines it");
      return false;
    }
  }
  return true;
}
