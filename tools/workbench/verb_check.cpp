// check: the validator. The plug-in is first loaded alone, then each check runs in a child process
// (check-one) so that a crash, a hang or an end of the process is reported and the next check
// still runs. A child that ends without its report has never passed.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <sstream>

#include "base/guards.h"
#include "tools/workbench/check_list.h"
#include "tools/workbench/child_process.h"
#include "tools/workbench/console_text.h"
#include "tools/workbench/crash_guard.h"
#include "tools/workbench/files.h"
#include "tools/workbench/guarded_memory.h"
#include "tools/workbench/language_template.h"
#include "tools/workbench/plugin_image.h"
#include "tools/workbench/plugin_open.h"
#include "tools/workbench/plugin_resources.h"
#include "tools/workbench/verbs.h"

namespace {

// The pseudo-check that loads the plug-in and looks at the samples, before any check runs.
const char kLoadStep[] = "load";
// The last line of a child's report; without it the child did not finish.
const char kReportEnd[] = "end of report";
const char kLanguageDirPrefix[] = "workbench-";

struct Outcome {
  const char* name;
  const char* what;
  std::string status;  // pass, fail, crash, hang, error
  double seconds;
  std::vector<std::string> details;
  int exit_code;  // what the workbench gives for this outcome
};

// A language file in which every text of the string table carries the check's mark, so a check
// can tell the file's texts from the built-in ones.
std::string MarkedLanguageFile(HMODULE module, const std::string& identity) {
  int texts = 0;
  std::istringstream lines(
      LanguageTemplate(module, identity, kCheckLanguage, StringTableIds(module), &texts));
  std::string line, file;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool entry = !line.empty() && line[0] >= '0' && line[0] <= '9';
    file += line + (entry ? kCheckMark : "") + "\r\n";
  }
  return file;
}

std::string TempDirectory() {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, temp);
  return n > 0 && n < MAX_PATH ? std::string(temp) : std::string(".\\");
}

void RemoveLanguageDir(const std::string& dir) {
  DeleteFileA(JoinPath(dir, "workbench.lng").c_str());
  RemoveDirectoryA(dir.c_str());
}

// A run that was killed cannot clean up after itself: the next run removes what it left.
void RemoveStaleLanguageDirs() {
  WIN32_FIND_DATAA found;
  std::string temp = TempDirectory();
  SearchGuard search(FindFirstFileA((temp + kLanguageDirPrefix + "*").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return;
  do {
    DWORD pid = strtoul(found.cFileName + strlen(kLanguageDirPrefix), NULL, 10);
    HANDLE owner = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (owner != NULL) {
      CloseHandle(owner);
      continue;
    }
    RemoveLanguageDir(temp + found.cFileName);
  } while (FindNextFileA(search.get(), &found));
}

// Writes the marked language file, with the identity line of the plug-in, into a fresh
// temporary directory. Only the DLL's resources are read: none of its code runs here. A plug-in
// without a title has no identity line: the parts that need its language file are passed over.
bool Prepare(const Arguments& arguments, std::string* language_dir, std::string* no_identity) {
  const std::string& path = arguments.positional[0];
  HMODULE module = LoadLibraryExA(FullPath(path).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (module == NULL) {
    ReportBadInput(arguments, "cannot load " + path + ": " + SystemMessage(GetLastError()));
    return false;
  }
  std::string identity = arguments.Value("--identity", PluginIdentity(module).c_str());
  std::string file = MarkedLanguageFile(module, identity);
  FreeLibrary(module);
  language_dir->clear();
  if (identity.empty()) {
    *no_identity = "the plug-in has no title (text " + std::to_string(kTextIdOffset + kTextTitle) +
                   ") to name its language files, and --identity is not given";
    return true;
  }
  RemoveStaleLanguageDirs();
  *language_dir = TempDirectory() + kLanguageDirPrefix + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(language_dir->c_str(), NULL);
  std::string error;
  if (!WriteWholeFile(JoinPath(*language_dir, "workbench.lng"), file.data(), file.size(), &error)) {
    ReportBadInput(arguments, error);
    return false;
  }
  return true;
}

// The child's lines, without the verb's prefix; `complete` tells whether the report ended.
std::vector<std::string> Lines(const std::string& text, bool* complete) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  const std::string prefix = "workbench check-one: ";
  *complete = false;
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    if (line == kReportEnd) {
      *complete = true;
    } else if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

Outcome RunInChild(const Arguments& arguments, const char* name, const char* what, uint32_t seed,
                   const std::string& language_dir, uint32_t timeout) {
  std::vector<std::string> child = {"check-one", arguments.positional[0], name, "--seed",
                                    std::to_string(seed)};
  if (!language_dir.empty()) child.insert(child.end(), {"--lang-dir", language_dir});
  for (const char* option : {"--sample", "--samples"}) {
    if (arguments.Has(option)) child.insert(child.end(), {option, arguments.Value(option)});
  }
  ChildRun run = RunThisProgram(child, timeout);
  bool complete = false;
  Outcome o = {name, what, "pass", run.seconds, Lines(run.out, &complete), kExitOk};
  if (!run.started) {
    o.status = "error";
    o.exit_code = kExitBadInput;
    o.details.push_back(run.error);
  } else if (run.timed_out) {
    o.status = "hang";
    o.exit_code = kExitHang;
    o.details.push_back("no answer within " + std::to_string(timeout) + " s");
  } else if (run.exit_code == static_cast<DWORD>(kExitBadInput)) {
    o.status = "error";
    o.exit_code = kExitBadInput;
  } else if (run.exit_code == static_cast<DWORD>(kExitHang)) {
    o.status = "hang";
    o.exit_code = kExitHang;
  } else if (run.exit_code == static_cast<DWORD>(kExitCrash)) {
    o.status = "crash";
    o.exit_code = kExitCrash;
  } else if (run.exit_code > static_cast<DWORD>(kExitFindings) || !complete) {
    o.status = "crash";
    o.exit_code = kExitCrash;
    char code[128];
    snprintf(code, sizeof(code),
             "the process ended with code 0x%08lX without its report: the plug-in ended it",
             static_cast<unsigned long>(run.exit_code));
    o.details.push_back(code);
  } else if (run.exit_code == static_cast<DWORD>(kExitFindings)) {
    o.status = "fail";
    o.exit_code = kExitFindings;
  }
  return o;
}

void PrintText(const Outcome& o) {
  std::string status = o.status;
  if (status != "pass") {
    for (char& ch : status) ch = static_cast<char>(ch - 'a' + 'A');
  }
  printf("%-6s %-16s %5.1f s  %s\n", status.c_str(), o.name, o.seconds, o.what);
  for (const std::string& detail : o.details) printf("         %s\n", detail.c_str());
}

void PrintJson(const std::string& plugin, uint32_t seed, const std::vector<std::string>& samples,
               const std::vector<Outcome>& outcomes, int passed) {
  printf("{\"plugin\": %s, \"seed\": %lu, \"samples\": [", Json(plugin).c_str(),
         static_cast<unsigned long>(seed));
  for (size_t i = 0; i < samples.size(); ++i) {
    printf("%s%s", i ? ", " : "", Json(samples[i]).c_str());
  }
  printf("], \"checks\": [");
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    printf("%s\n  {\"name\": %s, \"status\": %s, \"seconds\": %.2f, \"details\": [", i ? "," : "",
           Json(o.name).c_str(), Json(o.status).c_str(), o.seconds);
    for (size_t j = 0; j < o.details.size(); ++j) {
      printf("%s%s", j ? ", " : "", Json(o.details[j]).c_str());
    }
    printf("]}");
  }
  printf("\n], \"passed\": %d, \"failed\": %d}\n", passed,
         static_cast<int>(outcomes.size()) - passed);
}

// The documents of the plug-in's format: --sample FILE, or the files that match the plug-in's
// file mask (patterns separated by ';') in --samples DIR or in "samples" beside the plug-in.
bool FindSamples(const Arguments& arguments, const PluginDescriptor& d, CheckContext* c) {
  std::vector<std::string> paths;
  if (arguments.Has("--sample")) {
    paths.push_back(arguments.Value("--sample"));
  } else {
    std::string full = FullPath(arguments.positional[0]);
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
      SearchGuard search(FindFirstFileA(JoinPath(dir, pattern).c_str(), &found));
      if (search.get() == INVALID_HANDLE_VALUE) continue;
      do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
          names.push_back(found.cFileName);
        }
      } while (FindNextFileA(search.get(), &found));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) paths.push_back(JoinPath(dir, name));
    c->no_sample = "no sample of " + mask + " in " + dir;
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

// A sample that the probe cannot tell (too short) and the converter declines is shorter than
// the signature: bad input, not a fault of the plug-in.
bool SamplesAreDocuments(const Arguments& arguments, CheckContext* c) {
  const PluginDescriptor& d = c->descriptor();
  if (d.probe == NULL || d.convert == NULL) return true;
  for (const Input& sample : c->samples) {
    if (sample.bytes.size() >= kLongestSignature) continue;
    int32_t probed = 0;
    char* text = NULL;
    int32_t length = 0;
    int32_t converted = 0;
    {
      InCallback in("probe");
      probed = d.probe(reinterpret_cast<const uint8_t*>(sample.bytes.data()),
                       static_cast<uint32_t>(sample.bytes.size()), 0);
    }
    {
      InCallback in("convert");
      converted = d.convert(reinterpret_cast<const uint8_t*>(sample.bytes.data()),
                            static_cast<int32_t>(sample.bytes.size()), &text, &length, 4, 0);
    }
    if (converted == kConverted && GuardedBlockSize(text) >= 0) ReleaseBlock(text);
    if (probed == kProbeClaimed && converted == kNotThisFormat) {
      ReportBadInput(arguments, sample.label + " (" + std::to_string(sample.bytes.size()) +
                                    " bytes) is shorter than the signature: the probe cannot "
                                    "tell and the converter declines it");
      return false;
    }
  }
  return true;
}

}  // namespace

int RunCheck(const Arguments& arguments) {
  uint32_t seed = 0, timeout = 0;
  if (!UnsignedOption(arguments, "--seed", GetTickCount() ^ GetCurrentProcessId(), &seed) ||
      !UnsignedOption(arguments, "--timeout", 60, &timeout)) {
    return kExitBadInput;
  }
  if (timeout == 0 || timeout > 3600)
    return ReportBadInput(arguments, "--timeout takes 1 to 3600 seconds");
  // The plug-in alone first: a load that fails is reported once, with the code info gives.
  Outcome load = RunInChild(arguments, kLoadStep, "", seed, "", timeout);
  if (load.status != "pass") {
    for (const std::string& line : load.details) {
      fprintf(stderr, "workbench %s: %s\n", arguments.verb->name, line.c_str());
    }
    return load.exit_code;
  }
  std::string language_dir, no_identity;
  if (!Prepare(arguments, &language_dir, &no_identity)) return kExitBadInput;
  bool json = arguments.Has("--json");
  if (!json) {
    printf("workbench check %s, seed %lu (replay with --seed %lu)\n",
           arguments.positional[0].c_str(), static_cast<unsigned long>(seed),
           static_cast<unsigned long>(seed));
    for (const std::string& line : load.details) printf("%s\n", line.c_str());
    if (!no_identity.empty()) printf("no language file: %s\n", no_identity.c_str());
    fflush(stdout);
  }
  std::vector<Outcome> outcomes;
  int passed = 0;
  for (int i = 0; i < kCheckCount; ++i) {
    outcomes.push_back(
        RunInChild(arguments, kChecks[i].name, kChecks[i].what, seed, language_dir, timeout));
    if (outcomes.back().status == "pass") ++passed;
    if (!json) {
      PrintText(outcomes.back());
      fflush(stdout);
    }
  }
  if (!language_dir.empty()) RemoveLanguageDir(language_dir);
  if (json) {
    PrintJson(arguments.positional[0], seed, load.details, outcomes, passed);
  } else {
    printf("%d checks: %d passed, %d failed\n", kCheckCount, passed, kCheckCount - passed);
  }
  return passed == kCheckCount ? kExitOk : kExitFindings;
}

// One check, or the load alone, in this process.
static int RunOne(const Arguments& arguments) {
  const std::string& name = arguments.positional[1];
  const Check* check = NULL;
  for (int i = 0; i < kCheckCount; ++i) {
    if (name == kChecks[i].name) check = &kChecks[i];
  }
  if (check == NULL && name != kLoadStep)
    return ReportBadInput(arguments, "no check named " + name);
  uint32_t seed = 0;
  if (!UnsignedOption(arguments, "--seed", 1, &seed)) return kExitBadInput;
  Arguments load = arguments;
  load.positional.resize(1);
  load.values.clear();
  StandInReader reader;
  int code = OpenPlugin(load, &reader);
  if (code != kExitOk) return code;
  GuardModuleAllocations(reader.module());
  // Each check draws its own numbers from the seed, so one check replays alone.
  uint32_t index = check != NULL ? static_cast<uint32_t>(check - kChecks) : kCheckCount;
  std::seed_seq seeds = {seed, index};
  std::mt19937 random(seeds);
  CheckContext context = {&reader, &random, {}, "", arguments.Value("--lang-dir"), {}, {}, 0};
  if (!FindSamples(arguments, *reader.descriptor(), &context)) return kExitBadInput;
  if (check == NULL) {
    if (!SamplesAreDocuments(arguments, &context)) return kExitBadInput;
    if (context.samples.empty()) printf("no sample: %s\n", context.no_sample.c_str());
    for (const Input& sample : context.samples) printf("uses %s\n", sample.label.c_str());
  } else {
    check->run(&context);
    for (const std::string& problem : context.problems) printf("%s\n", problem.c_str());
    if (context.unlisted > 0) printf("and %d more problems like these\n", context.unlisted);
    for (const std::string& part : context.passed_over) printf("passed over: %s\n", part.c_str());
  }
  return context.problems.empty() ? kExitOk : kExitFindings;
}

// Every way out but the plug-in's own ends the report with its last line.
int RunOneCheck(const Arguments& arguments) {
  int code = RunOne(arguments);
  printf("%s\n", kReportEnd);
  return code;
}
