// lng-check: why a language file would be passed over or an entry ignored, and how far it is
// translated, for one file or for every ".lng" file of a directory in the order the plug-in's
// search meets them.
#include <stdio.h>

#include <algorithm>
#include <map>

#include "kit/shared/files.h"
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/descriptor_problems.h"
#include "kit/workbench/label_fit.h"
#include "kit/workbench/language_check.h"
#include "kit/workbench/language_match.h"
#include "kit/workbench/language_sources.h"
#include "kit/workbench/language_template.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/text_ids.h"
#include "kit/workbench/verbs.h"

namespace {

struct Totals {
  int files = 0;
  int errors = 0;
  int warnings = 0;
};

const char* SeverityName(Severity severity) {
  switch (severity) {
    case kPassedOver:
      return "error";
    case kWarning:
      return "warning";
    case kUntranslated:
      return "not translated";
    default:
      return "note";
  }
}

void Print(const std::string& path, const Finding& finding, Totals* totals) {
  if (finding.severity == kPassedOver) ++totals->errors;
  if (finding.severity == kWarning) ++totals->warnings;
  if (finding.line > 0) {
    printf("%s:%d: %s: %s\n", path.c_str(), finding.line, SeverityName(finding.severity),
           finding.message.c_str());
  } else {
    printf("%s: %s: %s\n", path.c_str(), SeverityName(finding.severity), finding.message.c_str());
  }
}

// Findings by line, those for the file as a whole last.
bool ByLine(const Finding& a, const Finding& b) {
  int la = a.line == 0 ? 1 << 30 : a.line;
  int lb = b.line == 0 ? 1 << 30 : b.line;
  return la < lb;
}

struct Run {
  StandInReader* plugin;
  std::string identity;
  std::string language;
  Totals totals;
  std::map<int32_t, std::string> english;  // the plug-in's texts as entries write them
  std::vector<std::string> names;          // the names the plug-in gives itself
  bool unverified;                         // whether entries without a record are reported
};

// The names a text may be that no translator changes: the descriptor's name and the module's
// file name without its extension, as the profile gives them.
std::vector<std::string> PluginNames(StandInReader* reader) {
  std::vector<std::string> names;
  std::string name;
  if (ReadText(reader->descriptor()->name, kLongestDescriptorText, &name) && !name.empty()) {
    names.push_back(name);
  }
  char path[MAX_PATH] = "";
  DWORD length = GetModuleFileNameA(reader->module(), path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    std::string file = path;
    file = file.substr(file.find_last_of("\\/") + 1);
    names.push_back(file.substr(0, file.rfind('.')));
  }
  return names;
}

// Whether the plug-in takes a file of the directory for the language asked, as it told.
enum Taking { kNotAsked, kTaken, kNotTaken };

// Checks one file and prints what was found; gives its report.
LanguageFileReport CheckOneFile(const std::string& path, Run* run, Taking taking = kNotAsked) {
  std::string bytes, error;
  LanguageFileReport report;
  ++run->totals.files;
  if (!ReadWholeFile(path, kLargestLanguageFile, &bytes, &error)) {
    Print(path, {0, kPassedOver, error}, &run->totals);
    if (taking == kTaken) {
      printf("%s: used for %s: the plug-in takes it, though its entries cannot be checked here\n",
             path.c_str(), Shown(run->language).c_str());
    }
    return report;
  }
  report = CheckLanguageFile(bytes, run->identity, run->language);
  std::vector<Finding> findings = report.findings;
  std::vector<Finding> sources = CheckSourceRecords(bytes, report, run->english, run->unverified);
  findings.insert(findings.end(), sources.begin(), sources.end());
  TranslationCount count;
  std::vector<Finding> untranslated =
      CheckTranslated(bytes, report, run->english, run->names,
                      static_cast<int>(TranslatableTextIds().size()), &count);
  findings.insert(findings.end(), untranslated.begin(), untranslated.end());
  // The labels of a file that the plug-in passes over never reach a dialog.
  if (report.header_ok && !report.entries.empty()) {
    int measured = 0;
    std::vector<Finding> fit = MeasureLabels(run->plugin, report, &measured);
    findings.insert(findings.end(), fit.begin(), fit.end());
    printf("%s: %d labels measured in the dialogs' font\n", path.c_str(), measured);
  }
  std::stable_sort(findings.begin(), findings.end(), ByLine);
  for (const Finding& finding : findings) Print(path, finding, &run->totals);
  // How far it is translated, for a file of this plug-in only: another's holds other texts.
  if (report.header_ok) {
    const int missing = count.entries - count.translated;
    printf("%s: %s: %d of %d entries translated%s\n", path.c_str(), report.language.c_str(),
           count.translated, count.entries,
           missing > 0 ? ("; " + std::to_string(missing) + " not yet").c_str() : "");
  }
  if (taking == kTaken) {
    printf("%s: used for %s\n", path.c_str(), Shown(run->language).c_str());
  } else if (!report.header_ok) {
    printf("%s: passed over by the plug-in\n", path.c_str());
  } else if (run->language.empty()) {
    printf("%s: serves the language %s\n", path.c_str(), Shown(report.language).c_str());
  } else if (report.serves && taking == kNotAsked) {
    printf("%s: used for %s\n", path.c_str(), Shown(run->language).c_str());
  }
  return report;
}

void CheckDirectory(const std::string& dir, Run* run) {
  // Such a file is not read here; the plug-in's own search would open the device.
  std::string device = DeviceNamedLanguageFile(dir);
  if (!device.empty()) {
    Print(PathInDirectory(dir, device),
          {0, kPassedOver,
           "names a device: the plug-in's search would open the device and wait on it"},
          &run->totals);
  }
  std::vector<std::string> names = LanguageFileNames(dir);
  if (names.empty()) {
    Print(dir, {0, kPassedOver, "no .lng file in this directory"}, &run->totals);
    return;
  }
  // The file that wins is the one the plug-in itself takes, in its own order and by its own
  // rules, as it tells by its texts; the reports only explain around that choice.
  std::string winner, error;
  if (!run->language.empty() &&
      !TakenLanguageFile(run->plugin, dir, run->language, TranslatableTextIds(), &winner, &error)) {
    Print(dir, {0, kPassedOver, error}, &run->totals);
    return;
  }
  for (const std::string& name : names) {
    std::string path = PathInDirectory(dir, name);
    const Taking taking = run->language.empty() ? kNotAsked : name == winner ? kTaken : kNotTaken;
    LanguageFileReport report = CheckOneFile(path, run, taking);
    if (!report.serves || taking != kNotTaken) continue;
    Print(path,
          {0, kWarning,
           "also serves " + Shown(run->language) + ", but " +
               (winner.empty() ? std::string("the plug-in takes no file for it (it finds its "
                                             "files by a rule of its own)")
                               : winner + " comes first for the plug-in, which takes it") +
               ": this file is never used"},
          &run->totals);
  }
  // A file the plug-in takes by a rule of its own, which the search for "*.lng" does not meet.
  if (!winner.empty() && std::find(names.begin(), names.end(), winner) == names.end()) {
    CheckOneFile(PathInDirectory(dir, winner), run, kTaken);
  }
  if (!run->language.empty() && winner.empty()) {
    Print(dir,
          {0, kPassedOver,
           "no file serves " + Shown(run->language) + ": every text stays in English"},
          &run->totals);
  }
}

}  // namespace

int RunLanguageCheck(const Arguments& arguments) {
  const std::string& path = arguments.positional[1];
  Run run = {NULL, "", arguments.Value("--lang"), {}, {}, {}, arguments.Has("--unverified")};
  bool directory = IsDirectory(path);
  if (!directory && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return ReportBadInput(arguments, "no such file or directory: " + path);
  }
  if (directory) {
    std::string problem = LanguageDirProblem(path);
    if (!problem.empty()) return ReportBadInput(arguments, path + ": " + problem);
  }
  // The plug-in is opened without the language options, which here name what to check.
  Arguments load = arguments;
  load.values.clear();
  StandInReader reader;
  int code = OpenPlugin(load, &reader);
  if (code != kExitOk) return code;
  if (!LanguageIdentity(arguments, reader.module(), &run.identity)) return kExitBadInput;
  run.plugin = &reader;
  run.names = PluginNames(&reader);
  // What the plug-in asks for is learnt from the plug-in itself before any file is judged.
  for (const std::string& note : LearnTextUses(&reader, run.identity)) {
    printf("%s: note: %s\n", arguments.positional[0].c_str(), note.c_str());
  }
  for (int32_t id : TranslatableTextIds()) {
    char text[4096];
    int length = LoadStringA(reader.module(), static_cast<UINT>(id), text, sizeof text);
    if (length > 0) run.english[id] = EscapedText(std::string(text, length));
  }
  if (directory) {
    CheckDirectory(path, &run);
  } else {
    // A single file the workbench cannot hold is bad input; in a directory it is one finding.
    std::string bytes, error;
    if (!ReadWholeFile(path, kLargestLanguageFile, &bytes, &error)) {
      return ReportBadInput(arguments, error);
    }
    CheckOneFile(path, &run);
  }
  const Totals& t = run.totals;
  printf("%d file%s checked: %d error%s, %d warning%s\n", t.files, t.files == 1 ? "" : "s",
         t.errors, t.errors == 1 ? "" : "s", t.warnings, t.warnings == 1 ? "" : "s");
  return t.errors + t.warnings == 0 ? kExitOk : kExitFindings;
}
