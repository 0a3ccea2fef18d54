// check: the validator. Each check runs in a child process (check-one) so that a crash or a hang
// of the plug-in is reported and the next check still runs.
#include <stdio.h>
#include <string.h>

#include <sstream>

#include "tools/workbench/check_list.h"
#include "tools/workbench/child_process.h"
#include "tools/workbench/guarded_memory.h"
#include "tools/workbench/language_files.h"
#include "tools/workbench/language_template.h"
#include "tools/workbench/session.h"
#include "tools/workbench/verbs.h"

namespace {

const char kDefaultSample[] = "//mtff//A sample\tdocument.\r\nA NUL [\0] and\ttabs.\r\n";

struct Outcome {
  const Check* check;
  std::string status;  // pass, fail, crash, hang, error
  double seconds;
  std::vector<std::string> details;
};

// A language file in which every text carries the check's mark, so a check can tell the file's
// texts from the built-in ones.
std::string MarkedLanguageFile(HMODULE module) {
  std::istringstream lines(LanguageTemplate(module, kCheckLanguage));
  std::string line, file;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool entry = !line.empty() && line[0] >= '0' && line[0] <= '9';
    file += line + (entry ? kCheckMark : "") + "\r\n";
  }
  return file;
}

// Looks at the DLL without running any of its code: it must exist and export the entry. Then
// writes the marked language file into a fresh temporary directory.
bool Prepare(const Arguments& arguments, std::string* language_dir) {
  const std::string& path = arguments.positional[0];
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    ReportBadInput(arguments, "no such plug-in file: " + path);
    return false;
  }
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExA(FullPath(path).c_str(), NULL, DONT_RESOLVE_DLL_REFERENCES);
  if (module == NULL) {
    ReportBadInput(arguments, "cannot load " + path + ": " + SystemMessage(GetLastError()));
    return false;
  }
  bool has_entry = GetProcAddress(module, "Tarnivel_Plugin_Entry") != NULL;
  std::string file = has_entry ? MarkedLanguageFile(module) : "";
  FreeLibrary(module);
  if (!has_entry) {
    ReportBadInput(arguments, path + " exports no Tarnivel_Plugin_Entry");
    return false;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  *language_dir = std::string(temp) + "workbench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(language_dir->c_str(), NULL);
  std::string error;
  if (!WriteWholeFile(JoinPath(*language_dir, "workbench.lng"), file, &error)) {
    ReportBadInput(arguments, error);
    return false;
  }
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  const std::string prefix = "workbench check-one: ";
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

Outcome RunInChild(const Arguments& arguments, const Check& check, uint32_t seed,
                   const std::string& language_dir, uint32_t timeout) {
  std::vector<std::string> child = {"check-one", arguments.positional[0], check.name,
                                    "--seed",    std::to_string(seed),    "--lang-dir",
                                    language_dir};
  if (arguments.Has("--sample")) {
    child.push_back("--sample");
    child.push_back(arguments.Value("--sample"));
  }
  ChildRun run = RunThisProgram(child, timeout);
  Outcome outcome = {&check, "pass", run.seconds, Lines(run.output)};
  if (!run.started) {
    outcome.status = "error";
    outcome.details.push_back(run.error);
  } else if (run.timed_out) {
    outcome.status = "hang";
    outcome.details.push_back("no answer within " + std::to_string(timeout) + " s");
  } else if (run.exit_code == static_cast<DWORD>(kExitFindings)) {
    outcome.status = "fail";
  } else if (run.exit_code == static_cast<DWORD>(kExitBadInput)) {
    outcome.status = "error";
  } else if (run.exit_code != static_cast<DWORD>(kExitOk)) {
    outcome.status = "crash";
    if (run.exit_code != 3) {
      char code[64];
      snprintf(code, sizeof(code), "the process ended with code 0x%08lX",
               static_cast<unsigned long>(run.exit_code));
      outcome.details.push_back(code);
    }
  }
  return outcome;
}

std::string Json(const std::string& text) {
  std::string json = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char escape[8];
      snprintf(escape, sizeof(escape), "\\u%04x", c);
      json += escape;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

void PrintText(const std::vector<Outcome>& outcomes) {
  for (const Outcome& o : outcomes) {
    std::string status = o.status;
    if (status != "pass") {
      for (char& ch : status) ch = static_cast<char>(ch - 'a' + 'A');
    }
    printf("%-6s %-16s %5.1f s  %s\n", status.c_str(), o.check->name, o.seconds, o.check->what);
    for (const std::string& detail : o.details) printf("         %s\n", detail.c_str());
  }
}

void PrintJson(const std::string& plugin, uint32_t seed, const std::vector<Outcome>& outcomes,
               int passed) {
  printf("{\"plugin\": %s, \"seed\": %lu, \"checks\": [", Json(plugin).c_str(),
         static_cast<unsigned long>(seed));
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    printf("%s\n  {\"name\": %s, \"status\": %s, \"seconds\": %.2f, \"details\": [", i ? "," : "",
           Json(o.check->name).c_str(), Json(o.status).c_str(), o.seconds);
    for (size_t j = 0; j < o.details.size(); ++j) {
      printf("%s%s", j ? ", " : "", Json(o.details[j]).c_str());
    }
    printf("]}");
  }
  printf("\n], \"passed\": %d, \"failed\": %d}\n", passed,
         static_cast<int>(outcomes.size()) - passed);
}

void RemoveLanguageDir(const std::string& dir) {
  DeleteFileA(JoinPath(dir, "workbench.lng").c_str());
  RemoveDirectoryA(dir.c_str());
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
  std::string sample, error, language_dir;
  if (arguments.Has("--sample") && !ReadWholeFile(arguments.Value("--sample"), &sample, &error)) {
    return ReportBadInput(arguments, error);
  }
  if (!Prepare(arguments, &language_dir)) return kExitBadInput;
  bool json = arguments.Has("--json");
  if (!json) {
    printf("workbench check %s, seed %lu (replay with --seed %lu)\n",
           arguments.positional[0].c_str(), static_cast<unsigned long>(seed),
           static_cast<unsigned long>(seed));
    fflush(stdout);
  }
  std::vector<Outcome> outcomes;
  int passed = 0;
  for (int i = 0; i < kCheckCount; ++i) {
    outcomes.push_back(RunInChild(arguments, kChecks[i], seed, language_dir, timeout));
    if (outcomes.back().status == "pass") ++passed;
    if (!json) {
      PrintText({outcomes.back()});
      fflush(stdout);
    }
  }
  RemoveLanguageDir(language_dir);
  if (json) {
    PrintJson(arguments.positional[0], seed, outcomes, passed);
  } else {
    printf("%d checks: %d passed, %d failed\n", kCheckCount, passed, kCheckCount - passed);
  }
  return passed == kCheckCount ? kExitOk : kExitFindings;
}

int RunOneCheck(const Arguments& arguments) {
  const Check* check = NULL;
  for (int i = 0; i < kCheckCount; ++i) {
    if (arguments.positional[1] == kChecks[i].name) check = &kChecks[i];
  }
  if (check == NULL) return ReportBadInput(arguments, "no check named " + arguments.positional[1]);
  uint32_t seed = 0;
  if (!UnsignedOption(arguments, "--seed", 1, &seed)) return kExitBadInput;
  std::string sample(kDefaultSample, sizeof(kDefaultSample) - 1), error;
  if (arguments.Has("--sample") && !ReadWholeFile(arguments.Value("--sample"), &sample, &error)) {
    return ReportBadInput(arguments, error);
  }
  Arguments load = arguments;
  load.positional.resize(1);
  load.values.clear();
  StandInReader reader;
  if (!OpenPlugin(load, &reader)) return kExitBadInput;
  GuardModuleAllocations(reader.module());
  // Each check draws its own numbers from the seed, so one check replays alone.
  std::seed_seq seeds = {seed, static_cast<uint32_t>(check - kChecks)};
  std::mt19937 random(seeds);
  CheckContext context = {&reader, &random, sample, arguments.Value("--lang-dir"), {}, 0};
  check->run(&context);
  for (const std::string& problem : context.problems) printf("%s\n", problem.c_str());
  if (context.unlisted > 0) printf("and %d more problems like these\n", context.unlisted);
  return context.problems.empty() ? kExitOk : kExitFindings;
}
