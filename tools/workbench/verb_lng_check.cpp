// lng-check: why a language file would be passed over or an entry ignored, for one file or for
// every ".lng" file of a directory in the order the plug-in's search meets them.
#include <stdio.h>

#include <algorithm>

#include "tools/workbench/label_fit.h"
#include "tools/workbench/language_check.h"
#include "tools/workbench/language_files.h"
#include "tools/workbench/session.h"
#include "tools/workbench/verbs.h"

namespace {

struct Totals {
  int files = 0;
  int errors = 0;
  int warnings = 0;
};

void Print(const std::string& path, const Finding& finding, Totals* totals) {
  bool error = finding.severity == kPassedOver;
  (error ? totals->errors : totals->warnings) += 1;
  if (finding.line > 0) {
    printf("%s:%d: %s: %s\n", path.c_str(), finding.line, error ? "error" : "warning",
           finding.message.c_str());
  } else {
    printf("%s: %s: %s\n", path.c_str(), error ? "error" : "warning", finding.message.c_str());
  }
}

// Findings by line, those for the file as a whole last.
bool ByLine(const Finding& a, const Finding& b) {
  int la = a.line == 0 ? 1 << 30 : a.line;
  int lb = b.line == 0 ? 1 << 30 : b.line;
  return la < lb;
}

// Checks one file and prints what was found; gives its report.
LanguageFileReport CheckOneFile(const std::string& path, const std::string& language,
                                StandInReader* plugin, Totals* totals) {
  std::string bytes, error;
  LanguageFileReport report;
  ++totals->files;
  if (!ReadWholeFile(path, &bytes, &error)) {
    Print(path, {0, kPassedOver, error}, totals);
    return report;
  }
  report = CheckLanguageFile(bytes, language);
  std::vector<Finding> findings = report.findings;
  if (plugin != NULL && !report.entries.empty()) {
    int measured = 0;
    std::vector<Finding> fit = MeasureLabels(plugin, report, &measured);
    findings.insert(findings.end(), fit.begin(), fit.end());
    printf("%s: %d labels measured in the dialogs' font\n", path.c_str(), measured);
  }
  std::stable_sort(findings.begin(), findings.end(), ByLine);
  for (const Finding& finding : findings) Print(path, finding, totals);
  if (!report.header_ok) {
    printf("%s: passed over by the plug-in\n", path.c_str());
  } else if (language.empty()) {
    printf("%s: serves the language %s\n", path.c_str(), Shown(report.language).c_str());
  } else {
    printf("%s: used for %s\n", path.c_str(), Shown(language).c_str());
  }
  return report;
}

int CheckDirectory(const std::string& dir, const std::string& language, StandInReader* plugin,
                   Totals* totals) {
  std::vector<std::string> names = LanguageFileNames(dir);
  if (names.empty()) {
    printf("%s: error: no .lng file in this directory\n", dir.c_str());
    return kExitFindings;
  }
  std::string winner;
  for (const std::string& name : names) {
    std::string path = JoinPath(dir, name);
    LanguageFileReport report = CheckOneFile(path, language, plugin, totals);
    if (language.empty() || !report.header_ok) continue;
    if (winner.empty()) {
      winner = name;
    } else {
      Print(path,
            {0, kWarning,
             "also serves " + Shown(language) + ", but " + winner +
                 " comes first in the directory search: this file is never used"},
            totals);
    }
  }
  if (!language.empty() && winner.empty()) {
    Print(dir,
          {0, kPassedOver, "no file serves " + Shown(language) + ": every text stays in English"},
          totals);
  }
  return kExitOk;
}

}  // namespace

int RunLanguageCheck(const Arguments& arguments) {
  const std::string& path = arguments.positional[0];
  std::string language = arguments.Value("--lang");
  if (arguments.Has("--lang") && language.empty()) {
    return ReportBadInput(arguments, "--lang needs a language name");
  }
  StandInReader reader;
  StandInReader* plugin = NULL;
  if (arguments.Has("--plugin")) {
    Arguments load = arguments;
    load.positional = {arguments.Value("--plugin")};
    load.values.clear();
    if (!OpenPlugin(load, &reader)) return kExitBadInput;
    plugin = &reader;
  }
  Totals totals;
  if (IsDirectory(path)) {
    if (CheckDirectory(path, language, plugin, &totals) != kExitOk) return kExitFindings;
  } else {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return ReportBadInput(arguments, "no such file or directory: " + path);
    }
    CheckOneFile(path, language, plugin, &totals);
  }
  printf("%d file%s checked: %d error%s, %d warning%s\n", totals.files,
         totals.files == 1 ? "" : "s", totals.errors, totals.errors == 1 ? "" : "s",
         totals.warnings, totals.warnings == 1 ? "" : "s");
  return totals.errors + totals.warnings == 0 ? kExitOk : kExitFindings;
}
