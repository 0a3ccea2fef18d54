// `workbench check` catches each fault of the broken test plug-ins (a wrong descriptor, a write
// past a block, a bogus length, a read past the input, a leak, a hang, an end of the process, also
// one past the guarded imports, null callbacks, a load that fails), finds the samples by the file
// mask and cleans up after itself; its pass of the real plug-in is one of kit/tests/checks/. Each runs a whole check, with
// every check in a child process.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile.h"
#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

// The name of the sample that a test plug-in is checked with.
const char kTestSampleName[] = "test_sample.doc";

// A check with seed 99, unless `options` give another. A test plug-in gets a sample of its own
// format: the samples beside it are the converter's.
WorkbenchRun Check(const char* plugin, std::vector<std::string> options = {}) {
  ScratchDirectory scratch;
  std::vector<std::string> arguments = {"check", BesideTests(plugin)};
  if (std::find(options.begin(), options.end(), "--seed") == options.end()) {
    arguments.insert(arguments.end(), {"--seed", "99"});
  }
  if (strcmp(plugin, CONVERTER_DLL_NAME) != 0) {
    arguments.insert(arguments.end(),
                     {"--sample", scratch.Write(kTestSampleName, TestPluginSample())});
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  return RunWorkbench(arguments);
}

TEST(WorkbenchCheck, JsonReport) {
  WorkbenchRun run = Check(CONVERTER_DLL_NAME, {"--json"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_EQ(run.out.find("{\"plugin\": "), 0u) << run.out;
  EXPECT_TRUE(Has(run.out, "\"seed\": 99")) << run.out;
  EXPECT_TRUE(Has(run.out, "{\"name\": \"convert\", \"status\": \"pass\"")) << run.out;
  EXPECT_TRUE(Has(run.out, ", \"failed\": 0}")) << run.out;
}

TEST(WorkbenchCheck, CatchesAWrongDescriptorSize) {
  WorkbenchRun info = RunWorkbench({"info", BesideTests("broken_size.dll")});
  EXPECT_EQ(info.exit_code, 1u);
  EXPECT_TRUE(Has(info.out, "out of order: size is 148, not 152")) << info.out;
  WorkbenchRun run = Check("broken_size.dll");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "FAIL   entry")) << run.out;
  EXPECT_TRUE(Has(run.out, "size is 148, not 152")) << run.out;
}

TEST(WorkbenchCheck, CatchesAWritePastTheBlock) {
  WorkbenchRun run = Check("broken_overrun.dll", {"--json"});
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "{\"name\": \"convert\", \"status\": \"crash\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "crash: exception 0xC0000005 at broken_overrun.dll+0x")) << run.out;
  EXPECT_TRUE(Has(run.out, "the code wrote to address")) << run.out;
}

// The details of a report, without the timings.
std::string Details(const std::string& report) {
  std::string details;
  size_t begin = 0;
  for (size_t end = report.find('\n'); end != std::string::npos; end = report.find('\n', begin)) {
    if (report.compare(begin, 9, "         ") == 0)
      details += report.substr(begin, end - begin + 1);
    begin = end + 1;
  }
  return details;
}

TEST(WorkbenchCheck, CatchesALengthPastTheBlockAndReplaysIt) {
  WorkbenchRun run = Check("broken_length.dll");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "FAIL   convert")) << run.out;
  EXPECT_TRUE(Has(run.out, std::string("         the sample ") + kTestSampleName + ", tab width"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "is past the block of")) << run.out;
  // The same seed gives the same random inputs, so the same findings; another seed does not.
  EXPECT_EQ(Details(Check("broken_length.dll").out), Details(run.out));
  WorkbenchRun other = Check("broken_length.dll", {"--seed", "100"});
  EXPECT_NE(Details(other.out), Details(run.out));
}

TEST(WorkbenchCheck, CatchesAReadPastTheInput) {
  WorkbenchRun run = Check("broken_crash.dll");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "CRASH  convert")) << run.out;
  EXPECT_TRUE(Has(run.out, "the code read from address")) << run.out;
  EXPECT_TRUE(Has(run.out, "pass   probe")) << run.out;  // the other checks still ran
}

TEST(WorkbenchCheck, CatchesALeak) {
  WorkbenchRun run = Check("broken_leak.dll");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "FAIL   texts")) << run.out;
  EXPECT_TRUE(Has(run.out, "blocks that get_text allocated were not released")) << run.out;
  EXPECT_TRUE(Has(run.out, "more open handles and ")) << run.out;
  EXPECT_TRUE(Has(run.out, " more heap bytes and ")) << run.out;
  // The leaked blocks are guarded, whole pages each: committed memory grows with them.
  EXPECT_TRUE(Has(run.out, " KiB more committed memory after 5000 text requests")) << run.out;
}

TEST(WorkbenchCheck, CatchesAHang) {
  WorkbenchRun run = Check("broken_hang.dll", {"--timeout", "5"});
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "HANG   probe")) << run.out;
  EXPECT_TRUE(Has(run.out, "no answer within 5 s")) << run.out;
}

// The samples are the files beside the plug-in that match its file mask.
TEST(WorkbenchCheck, FindsTheSamplesByTheMask) {
  std::vector<std::string> samples = SampleNames(CONVERTER_FILE_MASK);
  ASSERT_FALSE(samples.empty());
  WorkbenchRun run = Check(CONVERTER_DLL_NAME);
  for (const std::string& sample : samples) {
    EXPECT_TRUE(Has(run.out, "uses the sample " + sample + "\n")) << run.out;
  }
  EXPECT_FALSE(Has(run.out, "passed over")) << run.out;
}

// Without a sample of the format, the parts that need one are passed over, and say so; nothing
// fails for want of a sample. A file of another format in the folder is no sample.
// A plug-in with no folder "samples" beside it; a --samples DIR without one is bad input instead.
TEST(WorkbenchCheck, PassesOverWhatNeedsASampleWhenThereIsNone) {
  ScratchDirectory scratch;
  std::string plugin = scratch.Path(CONVERTER_DLL_NAME);
  ASSERT_TRUE(CopyFileA(BesideTests(CONVERTER_DLL_NAME).c_str(), plugin.c_str(), FALSE));
  WorkbenchRun run = RunWorkbench({"check", plugin, "--seed", "99"});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, std::string("no sample: no sample of ") + CONVERTER_FILE_MASK + " in " +
                               scratch.path() + "\\samples"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "passed over: conversions of documents of the format")) << run.out;
  EXPECT_TRUE(EveryCheckPassed(run.out)) << run.out;
}

// The plug-in ended the process from inside a callback: never a pass.
TEST(WorkbenchCheck, NeverPassesAPluginThatEndsTheProcess) {
  WorkbenchRun run = Check("broken_exit.dll");
  EXPECT_EQ(run.exit_code, 1u) << run.out;
  EXPECT_TRUE(Has(run.out, "CRASH  probe")) << run.out;
  EXPECT_TRUE(Has(run.out, "the plug-in ended the process (exit code 0) in probe")) << run.out;
  EXPECT_TRUE(Has(run.out, "CRASH  dialogs")) << run.out;
  // The entry check asks for the menu's and the commands' texts, as info does.
  EXPECT_TRUE(Has(run.out, "CRASH  entry")) << run.out;
  EXPECT_TRUE(Has(run.out, " checks: 0 passed, ")) << run.out;
}

// The same through an ExitProcess that the plug-in looked up itself, past the guarded imports,
// with codes that a finished run gives too (0 all well, 1 findings): the run's record has no end,
// and that alone tells the crash, with the callback that was running. In the load step, the check
// ends there.
TEST(WorkbenchCheck, NeverPassesAChildThatEndsWithoutItsReport) {
  WorkbenchRun run = Check("broken_quiet_exit.dll");
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  for (const char* line :
       {"CRASH  probe", "CRASH  convert", "the plug-in ended the process (exit code 0) in probe",
        "CRASH  texts", "the plug-in ended the process (exit code 1) in get_text", "CRASH  dialogs",
        "CRASH  entry", " checks: 0 passed, "}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
  EXPECT_FALSE(Has(run.out, "pass   probe")) << run.out;
  WorkbenchRun load = Check("broken_dllmain_quiet_exit.dll");
  EXPECT_EQ(load.exit_code, 3u) << load.out << load.err;
  EXPECT_TRUE(Has(load.err, "the plug-in ended the process (exit code 0) in DllMain")) << load.err;
  EXPECT_FALSE(Has(load.out, "entry")) << load.out;
}

TEST(WorkbenchCheck, FailsTheChecksOfNullCallbacks) {
  WorkbenchRun run = Check("broken_null_slots.dll");
  EXPECT_EQ(run.exit_code, 1u) << run.out;
  for (const char* line : {"FAIL   probe", "the plug-in has no probe callback (its slot is null)",
                           "FAIL   convert", "the plug-in has no convert callback", "FAIL   texts",
                           "the plug-in has no get_text callback",
                           "the plug-in has no callback for the dialog of command 51"}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
}

// A plug-in that cannot be loaded is reported once, with the exit code that info gives.
struct BadLoad {
  const char* fault;
  const char* report;
};
const BadLoad kBadLoads[] = {
    {"stray_address", "returned 0x00001234, which is not"},
    {"read_only", "which is not"},
    {"dllmain_false", "its DllMain returned FALSE"},
    {"dllmain_crash", "crash: exception 0xC0000005 at broken_dllmain_crash.dll+0x"},
    {"decorated", "exports only the decorated name"},
    {"needs_missing", "it needs missing_dependency.dll"},
};

class CheckBadLoadTest : public testing::TestWithParam<BadLoad> {};

TEST_P(CheckBadLoadTest, IsReportedOnceAsInfoReportsIt) {
  std::string plugin = std::string("broken_") + GetParam().fault + ".dll";
  WorkbenchRun info = RunWorkbench({"info", BesideTests(plugin.c_str())});
  WorkbenchRun run = Check(plugin.c_str());
  EXPECT_NE(run.exit_code, 0u);
  EXPECT_EQ(run.exit_code, info.exit_code) << run.err << info.err;
  size_t at = run.err.find(GetParam().report);
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(at, run.err.rfind(GetParam().report)) << run.err;
  EXPECT_FALSE(Has(run.out, "entry")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Workbench, CheckBadLoadTest, testing::ValuesIn(kBadLoads),
                         [](const testing::TestParamInfo<BadLoad>& p) {
                           return std::string(p.param.fault);
                         });

// --json prints one JSON document also when the load fails, and texts of the ANSI code page go
// out as the Unicode characters they stand for.
TEST(WorkbenchCheck, JsonIsOneDocumentAlsoWhenTheLoadFails) {
  WorkbenchRun run = Check("broken_dllmain_false.dll", {"--json"});
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_EQ(run.out.find("{\"plugin\": "), 0u) << run.out;
  EXPECT_TRUE(Has(run.out, "\"load\": {\"status\": \"fail\", \"exit_code\": 1, \"details\": [\""))
      << run.out;
  EXPECT_TRUE(Has(run.out, "its DllMain returned FALSE")) << run.out;
  EXPECT_EQ(run.out.find('{', 1), run.out.find("{\"status\"")) << run.out;
  WorkbenchRun refused = Check(CONVERTER_DLL_NAME, {"--json", "--timeout", "0"});
  EXPECT_EQ(refused.exit_code, 2u) << refused.out << refused.err;
  EXPECT_TRUE(Has(refused.out,
                  "\"load\": {\"status\": \"error\", \"exit_code\": 2, "
                  "\"details\": [\"--timeout takes 1 to 3600 seconds\"]}"))
      << refused.out;
}

TEST(WorkbenchCheck, JsonEscapesAnsiTextsAsUnicode) {
  ScratchDirectory scratch;
  std::wstring dir(scratch.path().begin(), scratch.path().end());
  std::wstring mask = L"" CONVERTER_FILE_MASK;
  std::wstring name = L"\u00e9t\u00e9" + mask.substr(mask.find(L'.'));
  std::vector<std::string> samples = SampleNames(CONVERTER_FILE_MASK);
  ASSERT_FALSE(samples.empty());
  std::string shipped = BesideTests("samples") + "\\" + samples[0];
  std::wstring from(shipped.begin(), shipped.end());
  ASSERT_TRUE(CopyFileW(from.c_str(), (dir + L"\\" + name).c_str(), FALSE));
  WorkbenchRun run = Check(CONVERTER_DLL_NAME, {"--json", "--samples", scratch.path() + "\\"});
  DeleteFileW((dir + L"\\" + name).c_str());
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "\"uses the sample \\u00e9t\\u00e9.")) << run.out;
}

TEST(WorkbenchCheck, ReportsADllMainThatHangs) {
  WorkbenchRun run = Check("broken_dllmain_hang.dll", {"--timeout", "3"});
  EXPECT_EQ(run.exit_code, 4u) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "no answer within 3 s")) << run.err;
}

// The check's language file begins with the plug-in's own identity line, or --identity.
TEST(WorkbenchCheck, WritesTheLanguageFileOfThePluginUnderCheck) {
  WorkbenchRun own = Check("broken_other_identity.dll");
  EXPECT_FALSE(Has(own.out, "no language file")) << own.out;
  WorkbenchRun none = Check("broken_size.dll");
  EXPECT_TRUE(Has(none.out, "no language file: the plug-in has no title")) << none.out;
  EXPECT_TRUE(Has(none.out, "passed over: texts from the check's language file")) << none.out;
  WorkbenchRun given = Check("broken_size.dll", {"--identity", "Some converter"});
  EXPECT_FALSE(Has(given.out, "no language file")) << given.out;
}

// A run that was killed leaves its language folder behind; the next run removes it. Process 0 is
// never a run of the workbench, so its folder counts as left behind.
TEST(WorkbenchCheck, RemovesTheFolderOfAKilledRun) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "workbench-0";
  CreateDirectoryA(folder.c_str(), NULL);
  HANDLE file = CreateFileA((folder + "\\workbench.lng").c_str(), GENERIC_WRITE, 0, NULL,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  CloseHandle(file);
  WorkbenchRun run = Check("broken_other_identity.dll");
  EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES) << run.out;
}

}  // namespace
