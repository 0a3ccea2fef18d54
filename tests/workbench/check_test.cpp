// `workbench check` passes the real plug-in and catches each fault of the broken test plug-ins:
// a wrong descriptor size, a write past a block, a bogus length, a read past the input, a leak
// and a hang. Each runs a whole check, with every check in a child process of its own.
#include <gtest/gtest.h>

#include "tests/workbench/workbench_runner.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

WorkbenchRun Check(const char* plugin, std::vector<std::string> options = {}) {
  std::vector<std::string> arguments = {"check", BesideTests(plugin), "--seed", "99"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return RunWorkbench(arguments);
}

TEST(WorkbenchCheck, TheRealPluginPassesEveryCheck) {
  WorkbenchRun run = Check("mtffconv.dll");
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "seed 99 (replay with --seed 99)")) << run.out;
  for (const char* check :
       {"entry", "probe", "convert", "option-values", "texts", "no-language-dir", "dialogs"}) {
    EXPECT_TRUE(Has(run.out, std::string("pass   ") + check)) << check << "\n" << run.out;
  }
  EXPECT_TRUE(Has(run.out, "7 checks: 7 passed, 0 failed")) << run.out;
}

TEST(WorkbenchCheck, JsonReport) {
  WorkbenchRun run = Check("mtffconv.dll", {"--json"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_EQ(run.out.find("{\"plugin\": "), 0u) << run.out;
  EXPECT_TRUE(Has(run.out, "\"seed\": 99")) << run.out;
  EXPECT_TRUE(Has(run.out, "{\"name\": \"convert\", \"status\": \"pass\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"passed\": 7, \"failed\": 0}")) << run.out;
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
  EXPECT_TRUE(Has(run.out, "the sample, tab width")) << run.out;
  EXPECT_TRUE(Has(run.out, "is past the block of")) << run.out;
  // The same seed gives the same random inputs, so the same findings; another seed does not.
  EXPECT_EQ(Details(Check("broken_length.dll").out), Details(run.out));
  WorkbenchRun other = RunWorkbench({"check", BesideTests("broken_length.dll"), "--seed", "100"});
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
  EXPECT_TRUE(Has(run.out, " more heap bytes after 5000 text requests")) << run.out;
}

TEST(WorkbenchCheck, CatchesAHang) {
  WorkbenchRun run = Check("broken_hang.dll", {"--timeout", "5"});
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_TRUE(Has(run.out, "HANG   probe")) << run.out;
  EXPECT_TRUE(Has(run.out, "no answer within 5 s")) << run.out;
}

}  // namespace
