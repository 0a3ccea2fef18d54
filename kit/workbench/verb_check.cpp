// check: the validator. Each check runs in a worker of its own (check-one), so that a crash, a
// hang or an end of the process is reported and the next check still runs; the first worker only
// loads the plug-in and finds the samples, the second looks at them. A worker that ends without
// its answer never passes.
#include <stdio.h>

#include "kit/reader/plugin_memory.h"
#include "kit/shared/files.h"
#include "kit/workbench/call_audit.h"
#include "kit/workbench/check_language_dir.h"
#include "kit/workbench/check_list.h"
#include "kit/workbench/check_report.h"
#include "kit/workbench/check_samples.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/self_run.h"
#include "kit/workbench/verbs.h"

namespace {

// The pseudo-checks before any check: the load, which finds the samples, and the look at them.
const char kLoadStep[] = "load";
const char kSamplesStep[] = "samples";

Outcome RunInChild(const Arguments& arguments, const char* name, const char* what, uint32_t seed,
                   const std::string& language_dir, uint32_t timeout) {
  std::vector<std::string> child = {"check-one", arguments.positional[0], name, "--seed",
                                    std::to_string(seed)};
  if (!language_dir.empty()) child.insert(child.end(), {"--lang-dir", language_dir});
  for (const char* option : {"--sample", "--samples"}) {
    if (arguments.Has(option)) child.insert(child.end(), {option, arguments.Value(option)});
  }
  WorkerRun run = RunWorker(child, false, timeout);
  Outcome o = {name, what, "pass", run.seconds, run.report, run.exit_code};
  if (!run.end.empty()) o.details.push_back(run.end);
  if (!run.started) {
    o.status = "error";
    o.exit_code = kExitBadInput;
    o.details.push_back(run.error);
  } else if (run.exit_code == kExitFindings) {
    o.status = "fail";
  } else if (run.exit_code == kExitBadInput) {
    o.status = "error";
  } else if (run.exit_code == kExitCrash) {
    o.status = "crash";
  } else if (run.exit_code == kExitHang) {
    o.status = "hang";
  } else if (run.exit_code != kExitOk) {
    o.status = "error";
    o.details.push_back("the check gave the exit code " + std::to_string(run.exit_code));
  }
  return o;
}

// A run that ends before any check (bad options, a load that fails), as the one JSON document
// that --json promises.
void PrintUnrunJson(const Arguments& arguments, uint32_t seed, const Outcome& load) {
  printf(
      "{\"plugin\": %s, \"seed\": %lu, \"load\": {\"status\": %s, \"exit_code\": %d, "
      "\"details\": [",
      Json(arguments.positional[0]).c_str(), static_cast<unsigned long>(seed),
      Json(load.status).c_str(), load.exit_code);
  for (size_t i = 0; i < load.details.size(); ++i) {
    printf("%s%s", i ? ", " : "", Json(load.details[i]).c_str());
  }
  printf("]}, \"checks\": [], \"passed\": 0, \"failed\": 0}\n");
}

// A line of check-one's report: for the parent's record, and on standard output (which check
// discards) for a person who runs it by hand.
void ReportLine(const std::string& line) {
  AddReportLine(line);
  printf("%s\n", line.c_str());
}

// What is wrong with check's own options, or "".
std::string OptionProblem(const Arguments& arguments, uint32_t* seed, uint32_t* timeout) {
  *seed = GetTickCount() ^ GetCurrentProcessId();
  *timeout = 60;
  if (arguments.Has("--seed") && !ParseUnsigned(arguments.Value("--seed"), seed)) {
    return "--seed needs a number from 0 to 4294967295, not \"" + arguments.Value("--seed") + "\"";
  }
  if (arguments.Has("--timeout") && !ParseUnsigned(arguments.Value("--timeout"), timeout)) {
    *timeout = 0;
  }
  if (*timeout == 0 || *timeout > 3600) return "--timeout takes 1 to 3600 seconds";
  if (arguments.Has("--samples") && !IsDirectory(arguments.Value("--samples"))) {
    return "--samples " + arguments.Value("--samples") + ": no such directory";
  }
  return "";
}

// Ends the run before any check: the reasons on standard error, and with --json in the report.
int EndUnrun(const Arguments& arguments, uint32_t seed, const Outcome& load) {
  for (const std::string& line : load.details) {
    fprintf(stderr, "workbench %s: %s\n", arguments.verb->name, line.c_str());
  }
  if (arguments.Has("--json")) PrintUnrunJson(arguments, seed, load);
  return load.exit_code;
}

}  // namespace

int RunCheck(const Arguments& arguments) {
  uint32_t seed = 0, timeout = 0;
  std::string problem = OptionProblem(arguments, &seed, &timeout);
  if (!problem.empty()) {
    return EndUnrun(arguments, seed, {kLoadStep, "", "error", 0, {problem}, kExitBadInput});
  }
  // The plug-in alone first: a load that fails is reported once, with the code info gives.
  Outcome load = RunInChild(arguments, kLoadStep, "", seed, "", timeout);
  if (load.status != "pass") return EndUnrun(arguments, seed, load);
  // A sample too short for the plug-in to tell is bad input. Telling calls the plug-in, which may
  // crash, hang or end the process there: that is left to the checks, which meet the same calls.
  Outcome samples = RunInChild(arguments, kSamplesStep, "", seed, "", timeout);
  if (samples.exit_code == kExitBadInput) return EndUnrun(arguments, seed, samples);
  std::string language_dir, no_identity;
  if (!PrepareLanguageDir(arguments, &language_dir, &no_identity)) {
    return EndUnrun(
        arguments, seed,
        {kLoadStep, "", "error", 0, {"the check's language file is not written"}, kExitBadInput});
  }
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

// One check, or the load or the look at the samples alone, in this process.
int RunOneCheck(const Arguments& arguments) {
  const std::string& name = arguments.positional[1];
  const Check* check = NULL;
  for (int i = 0; i < kCheckCount; ++i) {
    if (name == kChecks[i].name) check = &kChecks[i];
  }
  if (check == NULL && name != kLoadStep && name != kSamplesStep)
    return ReportBadInput(arguments, "no check named " + name);
  uint32_t seed = 0;
  if (!UnsignedOption(arguments, "--seed", 1, &seed)) return kExitBadInput;
  Arguments load = arguments;
  load.positional.resize(1);
  load.values.clear();
  StandInReader reader;
  int code = OpenPlugin(load, &reader);
  if (code != kExitOk) return code;
  PlaceBlocksBeforeGuardPages();
  // Each check draws its own numbers from the seed, so one check replays alone.
  uint32_t index = check != NULL ? static_cast<uint32_t>(check - kChecks) : kCheckCount;
  std::seed_seq seeds = {seed, index};
  std::mt19937 random(seeds);
  CheckContext context = {&reader, &random, {}, "", arguments.Value("--lang-dir"), {}, {}, 0};
  if (!FindSamples(arguments, *reader.descriptor(), &context)) return kExitBadInput;
  if (name == kSamplesStep) {
    if (!SamplesAreDocuments(arguments, &context)) return kExitBadInput;
  } else if (check == NULL) {
    if (context.samples.empty()) ReportLine("no sample: " + context.no_sample);
    for (const Input& sample : context.samples) ReportLine("uses " + sample.label);
  } else {
    check->run(&context);
    AuditCallEnd("the check");
    for (const std::string& finding : CallAuditFindings()) context.Fail(finding);
    for (const std::string& problem : context.problems) ReportLine(problem);
    if (context.unlisted > 0) {
      ReportLine("and " + std::to_string(context.unlisted) + " more problems like these");
    }
    if (!GuiGrowthNotMeasured().empty()) context.passed_over.push_back(GuiGrowthNotMeasured());
    for (const std::string& part : context.passed_over) ReportLine("passed over: " + part);
  }
  return context.problems.empty() ? kExitOk : kExitFindings;
}
