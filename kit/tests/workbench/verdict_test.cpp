// A verdict comes from what the plug-in cannot write: the hostile plug-in writes into the
// worker's run record ("finished", "reported", "waits for a person", "no callback runs") or ends
// the workbench's own process, and no verb reads any of it as success or runs without a limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

const char kHostile[] = "hostile_plugin.dll";

struct Forgery {
  const char* behaviour;
  DWORD exit_code;
  const char* expected;  // on standard error
};

class ForgeryTest : public testing::TestWithParam<Forgery> {};

// The misdeeds happen in the converter, before it looks at the bytes it was given.
TEST_P(ForgeryTest, IsNoAnswer) {
  const Forgery& f = GetParam();
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", "any bytes");
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", f.behaviour);
  WorkbenchRun run = RunWorkbench({"convert", BesideTests(kHostile), document}, 1);
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", NULL);
  EXPECT_EQ(run.exit_code, f.exit_code) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, f.expected)) << run.err;
  EXPECT_FALSE(Has(run.out, "result        0")) << run.out;
}

const Forgery kForgeries[] = {
    {"forges_finished_crash", 3, "crash: exception 0xC0000005"},
    {"forges_finished_exit", 3,
     "the plug-in ended the process (exit code 0) in convert, though the worker's record said "
     "that it had finished"},
    {"forges_reported", 3, "the plug-in ended the process (exit code 0) in convert"},
    {"forges_person", 4, "no answer within 1 s from convert: the plug-in hangs"},
    {"forges_no_callback", 4,
     "no step within 10 s while the worker's record said that no callback ran"},
    // The workbench denies its worker the right to end it.
    {"ends_workbench", 4, "no answer within 1 s from convert"},
};

INSTANTIATE_TEST_SUITE_P(Workbench, ForgeryTest, testing::ValuesIn(kForgeries),
                         [](const testing::TestParamInfo<Forgery>& f) {
                           return std::string(f.param.behaviour);
                         });

// Where the system lets the plug-in take that right back (Wine does), the workbench's exit code is
// the plug-in's choice, and the worker says so: exit 0 never comes without that word.
TEST(Verdict, AnEndOfTheWorkbenchByForceIsNeverSilentSuccess) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", "any bytes");
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", "ends_workbench_by_force");
  for (const char* verb : {"convert", "check"}) {
    std::vector<std::string> arguments = {verb, BesideTests(kHostile)};
    arguments.push_back(std::string(verb) == "check" ? "--sample" : document);
    if (std::string(verb) == "check") arguments.push_back(document);
    WorkbenchRun run = RunWorkbench(arguments, 2);
    EXPECT_FALSE(EveryCheckPassed(run.out)) << run.out;
    if (run.exit_code == 0) {
      EXPECT_TRUE(Has(run.err,
                      "the workbench's own process was ended (exit code 0) while its "
                      "worker ran the plug-in's convert"))
          << verb << "\n"
          << run.err;
    }
  }
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", NULL);
}

// check never passes a check whose worker wrote "finished" for itself.
TEST(Verdict, AForgedFinishFailsTheCheck) {
  ScratchDirectory scratch;
  std::string sample = scratch.Write("test_sample.doc", TestPluginSample());
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", "forges_finished_exit");
  WorkbenchRun run = RunWorkbench(
      {"check", BesideTests(kHostile), "--seed", "3", "--timeout", "5", "--sample", sample});
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", NULL);
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "CRASH  convert")) << run.out;
  EXPECT_FALSE(EveryCheckPassed(run.out)) << run.out;
}

// What info flags in a descriptor, check's entry check fails on: one finding, found once for both.
struct Flagged {
  const char* behaviour;
  const char* problem;
};

class FlaggedTest : public testing::TestWithParam<Flagged> {};

TEST_P(FlaggedTest, InfoAndCheckAgree) {
  const Flagged& f = GetParam();
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", f.behaviour);
  WorkbenchRun info = RunWorkbench({"info", BesideTests(kHostile)});
  WorkbenchRun check = RunWorkbench({"check-one", BesideTests(kHostile), "entry", "--seed", "1"});
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", NULL);
  EXPECT_EQ(info.exit_code, 1u) << info.out;
  EXPECT_TRUE(Has(info.out, std::string("out of order: ") + f.problem + "\n")) << info.out;
  EXPECT_EQ(check.exit_code, 1u) << check.out << check.err;
  EXPECT_TRUE(Has(check.out, std::string(f.problem) + "\n")) << check.out;
}

const Flagged kFlagged[] = {
    {"no_command_caption", "get_text gives no text for command 52"},
    {"odd_fixed_word", "fixed_40 is 7, the reader expects -1"},
    {"option_count_off", "option_count is 5, but 4 option names are listed"},
};

INSTANTIATE_TEST_SUITE_P(Workbench, FlaggedTest, testing::ValuesIn(kFlagged),
                         [](const testing::TestParamInfo<Flagged>& f) {
                           return std::string(f.param.behaviour);
                         });

// check holds get_text to the contract's cut, not to the template's: the end of a text in a buffer
// too small for it is no beginning of it.
TEST(Verdict, ACutThatIsNoBeginningFailsTheTexts) {
  SetEnvironmentVariableA("DEMANDING_SHAPE", "cuts_the_end");
  WorkbenchRun run =
      RunWorkbench({"check-one", BesideTests("demanding_plugin.dll"), "texts", "--seed", "1"});
  SetEnvironmentVariableA("DEMANDING_SHAPE", NULL);
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, ", expected a beginning of \"Demanding test converter\" of at most "))
      << run.out;
}

}  // namespace
