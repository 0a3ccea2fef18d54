// workbench: a stand-in reader for converter authors and translators. It loads a plug-in through
// its entry as the reader does and answers "does my plug-in work, and why not?".
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
// shellapi.h builds on windows.h.
#include <shellapi.h>

#include <new>

#include "kit/shared/plugin_calls.h"
#include "kit/workbench/call_audit.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/self_run.h"
#include "kit/workbench/verbs.h"

static void PrintVerbHelp(const Verb& verb) {
  printf("usage: workbench %s\n\n%s", verb.usage, verb.help);
}

static void PrintOverview() {
  printf("usage: workbench VERB ARGUMENTS...   (workbench help VERB or VERB --help for one)\n\n");
  for (int i = 0; i < kVerbCount; ++i) {
    if (!kVerbs[i].hidden) printf("  %-13s %s\n", kVerbs[i].name, kVerbs[i].summary);
  }
  printf(
      "\nExit codes: 0 all well, 1 something found out of order, 2 bad input,\n"
      "3 the plug-in crashed or ended the process, 4 the plug-in hung.\n"
      "\nThe workbench of kit %s.\n",
      KIT_VERSION);
}

static const Verb* FindVerb(const char* name) {
  for (int i = 0; i < kVerbCount; ++i) {
    if (strcmp(kVerbs[i].name, name) == 0) return &kVerbs[i];
  }
  return nullptr;
}

// The plug-in takes ANSI paths and texts: an argument with a character that the ANSI code page
// cannot hold reaches it as '?' and names something else.
static bool ArgumentsAreAnsi(const Verb& verb) {
  if (HasRunRecord()) return true;  // the parent has looked already
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == NULL) return true;
  bool ansi = true;
  for (int i = 2; i < count && ansi; ++i) {
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide[i], -1, NULL, 0, NULL, &lossy);
    if (lossy) {
      char shown[MAX_PATH * 2] = "";
      WideCharToMultiByte(CP_ACP, 0, wide[i], -1, shown, sizeof shown, NULL, NULL);
      fprintf(stderr, "workbench %s: %s: name not representable in the ANSI code page %u\n",
              verb.name, shown, GetACP());
      ansi = false;
    }
  }
  LocalFree(wide);
  return ansi;
}

// The verb, with the workbench's own shortage of memory reported as such: it is never the
// plug-in's crash.
static int Run(const Verb& verb, const Arguments& arguments) {
  try {
    return verb.run(arguments);
  } catch (const std::bad_alloc&) {
    fflush(stdout);
    fprintf(stderr, "workbench %s: the workbench ran out of memory\n", verb.name);
    return kExitBadInput;
  }
}

// The verb's work with the plug-in loaded, in a worker: its answer counts only when it ran to its
// end; any other end is reported here, with the callback that ran.
static int RunInWorker(const Verb& verb, const Arguments& arguments) {
  // How long one callback may take before the plug-in counts as hung. Only a dialog verb without
  // --press waits for a person, and then only while the worker says it does: the plug-in could
  // write that word too, but never in another verb.
  const bool for_a_person = verb.run == RunDialog && !arguments.Has("--press");
  WorkerRun run =
      RunWorker(arguments.Words(), true, CallLimitSeconds("WORKBENCH_TIMEOUT", 120), for_a_person);
  if (!run.started) {
    fprintf(stderr, "workbench %s: %s\n", verb.name, run.error.c_str());
    return kExitBadInput;
  }
  if (!run.end.empty()) {
    fflush(stdout);
    fprintf(stderr, "workbench %s: %s\n", verb.name, run.end.c_str());
  }
  return run.exit_code;
}

static int RunCommandLine(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "workbench: no verb given (workbench --help lists them)\n");
    return kExitBadInput;
  }
  bool asks_help = strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "help") == 0;
  if (asks_help && argc == 2) {
    PrintOverview();
    return kExitOk;
  }
  const Verb* verb = FindVerb(asks_help ? argv[2] : argv[1]);
  if (verb == nullptr) {
    fprintf(stderr, "workbench: unknown verb \"%s\" (workbench --help lists them)\n",
            asks_help ? argv[2] : argv[1]);
    return kExitBadInput;
  }
  for (int i = 2; i < argc; ++i) {
    if (asks_help || strcmp(argv[i], "--help") == 0) {
      PrintVerbHelp(*verb);
      return kExitOk;
    }
  }
  Arguments arguments;
  std::string error;
  if (!ParseArguments(*verb, argc, argv, 2, &arguments, &error)) {
    fprintf(stderr, "workbench %s: %s\nusage: workbench %s\n", verb->name, error.c_str(),
            verb->usage);
    return kExitBadInput;
  }
  if (!ArgumentsAreAnsi(*verb)) return kExitBadInput;
  if (!MakePathsAbsolute(&arguments, &error)) return ReportBadInput(arguments, error);
  // check loads no plug-in itself: each of its checks runs in a worker of its own.
  if (verb->run == RunCheck) return Run(*verb, arguments);
  if (!HasRunRecord()) return RunInWorker(*verb, arguments);
  InstallCrashGuard(verb->name);
  WatchThisThread();
  WatchForOwnDialogs();
  int code = Run(*verb, arguments);
  // What the audit after each callback found is out of order in every verb; check-one has put it
  // among its findings already.
  if (verb->run != RunOneCheck) {
    for (const std::string& finding : CallAuditFindings()) {
      printf("out of order: %s\n", finding.c_str());
    }
    if (code == kExitOk && !CallAuditFindings().empty()) code = kExitFindings;
  }
  return code;
}

int main(int argc, char** argv) {
  // Texts are written byte for byte: a CR LF in a text stays CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  // A worker: this program started by itself, to run one verb with the plug-in loaded. Whatever
  // it answers, it says so in its record as its last word.
  if (argc >= 3 && strcmp(argv[1], kWorkerSwitch) == 0) {
    if (!OpenRunRecord(argv[2])) {
      fprintf(stderr, "workbench: no record of a run named %s\n", argv[2]);
      return kExitBadInput;
    }
    FinishRun(RunCommandLine(argc - 2, argv + 2));
  }
  // The workbench that a person or a script started: its exit code is its answer, so the plug-in
  // in a worker must not be able to end it.
  ProtectFromWorkers();
  int code = RunCommandLine(argc, argv);
  fflush(stdout);
  return code;
}
