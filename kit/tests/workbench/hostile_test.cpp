// The hostile test plug-in, one misdeed at a time: however it ends the process (exit, _exit,
// abort, ExitProcess fetched by hand, in DllMain or at unload, ExitThread, a fault in a system
// DLL under its own crash filter) every verb names it with the callback and gives exit 3; slow
// calls and floods of output stop no check; what it does to the streams, the current directory and
// its blocks brings no false report; a bad length handed to the reader's functions is a finding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

const char kHostile[] = "hostile_plugin.dll";

// A run of the workbench with the hostile plug-in's behaviour chosen.
WorkbenchRun RunHostile(const char* behaviour, std::vector<std::string> arguments,
                        int watchdog_seconds = 0) {
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", behaviour);
  WorkbenchRun run = RunWorkbench(arguments, watchdog_seconds);
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", NULL);
  return run;
}

// check, or check-one CHECK, of the hostile plug-in with a sample of its own format (the samples
// beside it are the converter's) and the seed given.
WorkbenchRun CheckHostile(const char* behaviour, std::vector<std::string> verb, const char* seed,
                          std::vector<std::string> options = {}) {
  ScratchDirectory scratch;
  verb.insert(verb.begin() + 1, BesideTests(kHostile));
  verb.insert(verb.end(),
              {"--seed", seed, "--sample", scratch.Write("test_sample.doc", TestPluginSample())});
  verb.insert(verb.end(), options.begin(), options.end());
  return RunHostile(behaviour, verb);
}

struct EndCase {
  const char* label;
  const char* behaviour;
  std::vector<std::string> verb;  // the verb and what follows the plug-in ("FILE": a document)
  std::string expected;           // on standard error
};

class ProcessEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(ProcessEndTest, IsTheCallbacksEndWithExit3) {
  const EndCase& c = GetParam();
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", TestPluginDocument("body"));
  std::vector<std::string> arguments = {c.verb[0], BesideTests(kHostile)};
  for (size_t i = 1; i < c.verb.size(); ++i) {
    arguments.push_back(c.verb[i] == "FILE" ? document : c.verb[i]);
  }
  WorkbenchRun run = RunHostile(c.behaviour, arguments);
  EXPECT_EQ(run.exit_code, 3u) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, c.expected)) << run.err;
}

const EndCase kEnds[] = {
    {"CrtExit",
     "exit_in_probe",
     {"probe", "FILE"},
     "the plug-in ended the process (exit code 0) in probe"},
    {"QuickExit",
     "quick_exit_in_convert",
     {"convert", "FILE"},
     "the plug-in ended the process (exit code 2) in convert"},
    {"Abort",
     "abort_in_get_text",
     {"texts"},
     "the plug-in ended the process (exit code 3) in get_text"},
    {"FetchedExitProcess",
     "fetched_exit_process",
     {"probe", "FILE"},
     "the plug-in ended the process (exit code 4) in probe"},
    {"ExitProcessInDllMain",
     "exit_process_in_dllmain",
     {"info"},
     "the plug-in ended the process (exit code 0) in DllMain"},
    {"ExitInDllMain",
     "exit_in_dllmain",
     {"probe", "FILE"},
     "the plug-in ended the process (exit code 2) in DllMain"},
    {"ExitThread",
     "exit_thread_in_probe",
     {"probe", "FILE"},
     "the plug-in ended the process (it ended the reader's thread, exit code 0) in probe"},
    {"AtUnload",
     "exit_process_at_unload",
     {"info"},
     "the plug-in ended the process (exit code 0) in DllMain, as the plug-in is unloaded"},
    {"SystemFaultUnderOwnFilter",
     "system_crash_own_filter",
     {"probe", "FILE"},
     "crash: exception 0xC0000005 in probe"},
};

INSTANTIATE_TEST_SUITE_P(Workbench, ProcessEndTest, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCase>& end) {
                           return std::string(end.param.label);
                         });

// check never passes a check whose worker ended without its answer, and runs every check.
TEST(HostileCheck, AnEndOfTheProcessFailsTheCheckAndTheRestStillRun) {
  WorkbenchRun run = CheckHostile("exit_in_probe", {"check"}, "5");
  EXPECT_EQ(run.exit_code, 1u) << run.out;
  EXPECT_TRUE(Has(run.out, "CRASH  probe")) << run.out;
  EXPECT_TRUE(Has(run.out, "the plug-in ended the process (exit code 0) in probe")) << run.out;
  EXPECT_TRUE(Has(run.out, " checks: ")) << run.out;
}

// An end in DllMain is the load's: check reports it once, as info does, with exit 3.
TEST(HostileCheck, AnEndInDllMainIsTheLoads) {
  WorkbenchRun run = CheckHostile("exit_in_dllmain", {"check"}, "5");
  EXPECT_EQ(run.exit_code, 3u) << run.out << run.err;
  const std::string report = "the plug-in ended the process (exit code 2) in DllMain";
  EXPECT_TRUE(Has(run.err, report)) << run.err;
  EXPECT_EQ(run.err.find(report), run.err.rfind(report)) << run.err;
}

// Each call is timed on its own: calls of 30 ms are no hang, even when together they take longer
// than the limit.
TEST(HostileCheck, SlowCallsAreNoHang) {
  WorkbenchRun run = CheckHostile("slow_calls", {"check"}, "5", {"--timeout", "2"});
  EXPECT_TRUE(Has(run.out, " checks: ")) << run.out;
  EXPECT_FALSE(Has(run.out, "HANG")) << run.out;
}

// A plug-in that floods the standard output leaves the checks' reports as they are.
TEST(HostileCheck, AFloodOfOutputDoesNotStopTheChecks) {
  WorkbenchRun run = CheckHostile("floods_output", {"check"}, "5");
  EXPECT_TRUE(Has(run.out, " checks: ")) << run.out.substr(0, 2000);
  EXPECT_FALSE(Has(run.out, "ffff")) << run.out.substr(0, 2000);
  EXPECT_FALSE(Has(run.out, "CRASH")) << run.out.substr(0, 2000);
}

// What breaks across calls: each misdeed fails the check that meets it, named as what it is.
struct AcrossCalls {
  const char* behaviour;
  const char* check;
  const char* expected;  // in the report
  DWORD exit_code;       // of check-one: 1 a finding, 3 a crash that is named
};

class AcrossCallsTest : public testing::TestWithParam<AcrossCalls> {};

TEST_P(AcrossCallsTest, FailsTheCheck) {
  const AcrossCalls& c = GetParam();
  WorkbenchRun run = CheckHostile(c.behaviour, {"check-one", c.check}, "1");
  EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
  EXPECT_TRUE(Has(run.out + run.err, c.expected)) << run.out.substr(0, 3000) << run.err;
}

const AcrossCalls kAcrossCalls[] = {
    {"changes_mask", "convert", "the descriptor changed after convert: the file mask not as", 1},
    {"flips_probe", "probe", ": the probe answers -1, then -2 for the same bytes", 1},
    {"claims_everything", "convert",
     ": the probe claims it, but the converter declines it as not its format", 1},
    {"writes_document", "convert", "in the document it was given to read", 3},
    {"keeps_text_buffer", "texts", "in a buffer of an earlier call, given back since", 3},
    {"leaks_pages", "convert", " KiB more committed memory after 2000 conversions", 1},
    {"changes_fpu", "probe", "probe left the floating-point control words changed (x87 0x0260", 1},
    {"leaves_window", "texts", "get_text left a window of its own open: Static \"Left open\"", 1},
    {"unowned_dialog", "dialogs", "the dialog was opened without the owner it was given", 1},
};

INSTANTIATE_TEST_SUITE_P(Workbench, AcrossCallsTest, testing::ValuesIn(kAcrossCalls),
                         [](const testing::TestParamInfo<AcrossCalls>& across) {
                           return std::string(across.param.behaviour);
                         });

// A message box of the plug-in's own is closed and named as such, not left to hang.
TEST(HostileTexts, AMessageBoxIsNamed) {
  WorkbenchRun run = RunHostile("message_box", {"texts", BesideTests(kHostile)}, 3);
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out,
                  "out of order: get_text showed a dialog box of its own (a message "
                  "box?): #32770 \"Hostile\""))
      << run.out;
}

// What the plug-in does to the C runtime's streams, to the current directory and to its own
// blocks brings no false report.
TEST(HostileConvert, TheTextIsWrittenByteForByteWhateverModeThePluginSet) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", TestPluginDocument("a\nb\r\nc"));
  WorkbenchRun run = RunHostile("text_mode_output", {"convert", BesideTests(kHostile), document});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "\ntext:\na\nb\r\nc\n")) << run.out;
  EXPECT_FALSE(Has(run.out, "\r\r\n")) << run.out;
}

TEST(HostileConvert, ARelativeOutIsTheUsersEvenWhenThePluginChangesDirectory) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", TestPluginDocument("text"));
  char here[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, here);
  SetCurrentDirectoryA(scratch.path().c_str());
  WorkbenchRun run = RunHostile(
      "changes_directory", {"convert", BesideTests(kHostile), "document.bin", "--out", "out.txt"});
  SetCurrentDirectoryA(here);
  std::string written = scratch.Path("out.txt");
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_EQ(ReadFileBytes(written), "text");
}

TEST(HostileConvert, FixedBlocksHoweverReachedAreFixedBlocks) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", TestPluginDocument("text"));
  for (const char* behaviour : {"fetched_global_alloc", "shrinks_in_place"}) {
    WorkbenchRun run = RunHostile(behaviour, {"convert", BesideTests(kHostile), document});
    EXPECT_EQ(run.exit_code, 0u) << behaviour << "\n" << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "text:\ntext\n")) << behaviour << "\n" << run.out;
  }
}

TEST(HostileConvert, ABadLengthForTheReadersFunctionIsAFinding) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.bin", TestPluginDocument("text"));
  WorkbenchRun run = RunHostile("bad_recode_length", {"convert", BesideTests(kHostile), document});
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "out of order: HostRecode was given a negative length, -5")) << run.out;
}

}  // namespace

namespace {

// lng-template writes each text so that the plug-in's own rule gives it back, or says why it
// cannot: a bare LF or CR becomes a line break, since a line of the file cannot hold one (and
// lng-check would find the line cut there); the characters \r\n and a text longer than the
// reader's buffer are reported too. The count printed is the count of texts written.
TEST(HostileTemplate, EveryTextReadsBackOrIsReported) {
  ScratchDirectory scratch;
  std::string out = scratch.Path("klingon.lng");
  WorkbenchRun run =
      RunWorkbench({"lng-template", BesideTests("hostile_texts.dll"), "Klingon", "--out", out});
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, ": 4 texts for Klingon")) << run.out;
  EXPECT_TRUE(Has(run.err, "text 1013 cannot be written as it is: it holds the characters \\r\\n"))
      << run.err;
  EXPECT_TRUE(Has(run.err, "text 1060 cannot be written as it is: it has 1100 characters"))
      << run.err;
  EXPECT_TRUE(Has(run.err, "text 1012 cannot be written as it is: it holds a CR or an LF alone"))
      << run.err;
  EXPECT_TRUE(Has(ReadFileBytes(out),
                  "\r\n1012=One line\\r\\nand a bare line feed, one\\r\\nand a "
                  "bare carriage return\r\n"));
}

}  // namespace
