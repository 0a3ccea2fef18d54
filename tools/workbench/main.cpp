// workbench: a stand-in reader for converter authors and translators. It loads a plug-in through
// its entry as the reader does and answers "does my plug-in work, and why not?".
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include "tools/workbench/session.h"
#include "tools/workbench/verbs.h"

static void PrintVerbHelp(const Verb& verb) {
  printf("usage: workbench %s\n\n%s", verb.usage, verb.help);
}

static void PrintOverview() {
  printf("usage: workbench VERB ARGUMENTS...   (workbench VERB --help for one verb)\n\n");
  for (int i = 0; i < kVerbCount; ++i) {
    if (!kVerbs[i].hidden) printf("  %-13s %s\n", kVerbs[i].name, kVerbs[i].summary);
  }
  printf(
      "\nExit codes: 0 all well, 1 something found out of order, 2 bad input,\n"
      "3 the plug-in crashed, 4 the plug-in hung.\n");
}

static const Verb* FindVerb(const char* name) {
  for (int i = 0; i < kVerbCount; ++i) {
    if (strcmp(kVerbs[i].name, name) == 0) return &kVerbs[i];
  }
  return nullptr;
}

// How long a verb may take before the plug-in counts as hung. A dialog for a person waits for
// them, and check times each of its child processes itself.
static uint32_t WatchdogSeconds(const Arguments& arguments) {
  if (arguments.verb->run == RunDialog && !arguments.Has("--press")) return 0;
  if (arguments.verb->run == RunCheck) return 0;
  return 120;
}

int main(int argc, char** argv) {
  // Texts are written byte for byte: a CR LF in a text stays CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc < 2) {
    fprintf(stderr, "workbench: no verb given (workbench --help lists them)\n");
    return kExitBadInput;
  }
  if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "help") == 0) {
    PrintOverview();
    return kExitOk;
  }
  const Verb* verb = FindVerb(argv[1]);
  if (verb == nullptr) {
    fprintf(stderr, "workbench: unknown verb \"%s\" (workbench --help lists them)\n", argv[1]);
    return kExitBadInput;
  }
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0) {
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
  InstallCrashReport(verb->name);
  if (WatchdogSeconds(arguments) > 0) StartWatchdog(WatchdogSeconds(arguments));
  int code = verb->run(arguments);
  fflush(stdout);
  return code;
}
