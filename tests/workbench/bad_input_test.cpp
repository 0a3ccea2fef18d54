// Bad input of every kind: a clear message on standard error and exit code 2, never a crash or a
// hang.
#include <gtest/gtest.h>

#include "tests/workbench/workbench_runner.h"

namespace {

// Runs the workbench program with one faulty command line per table row and checks its exit code
// and standard error. A row's arguments are templates: the test writes its scratch files first,
// turns the "@" names into real paths, then starts the program and looks for the row's message as
// a part of the error output. The last test covers the opposite case, in which asking for help
// succeeds. A new kind of bad input needs just a new row, unless it also needs a new file.
struct BadInput {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  // "@plugin" and "@no_entry" stand for DLLs beside the tests, "@name" for a scratch file.
  std::vector<std::string> arguments;
  const char* message;  // what standard error must say
};

class BadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithAMessage) {
  ScratchDirectory scratch;
  // This file exists but is no DLL, so it gets past the check for a missing file and fails at
  // loading: "cannot load" instead of "no such plug-in file".
  scratch.Write("garbage.dll", "this is no DLL at all\r\n");
  scratch.Write("sample.mtff", "//mtff//body");
  std::vector<std::string> arguments;
  for (const std::string& a : GetParam().arguments) {
    // The two fixed names must be tested before the general "@" case, which would otherwise turn
    // them into scratch paths.
    if (a == "@plugin") {
      arguments.push_back(BesideTests("mtffconv.dll"));
    } else if (a == "@no_entry") {
      arguments.push_back(BesideTests("no_entry.dll"));
    } else if (a[0] == '@') {
      // Nothing requires the file to exist: "@missing.dll" yields a path in the scratch directory
      // that was never written, which is what the rows about missing files rely on.
      arguments.push_back(scratch.path() + "\\" + a.substr(1));
    } else {
      // An empty argument also ends up here, since a[0] of an empty std::string is the NUL
      // character; the rows with an empty language name need it passed on as it is.
      arguments.push_back(a);
    }
  }
  WorkbenchRun run = RunWorkbench(arguments);
  EXPECT_EQ(run.exit_code, 2u) << run.out << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Rows with a bad option value name a usable plug-in and document, so that the option is the one
// thing left to refuse. The tab width 4294967296 is 2^32, one more than 32 unsigned bits can hold.
const BadInput kBadInputs[] = {
    {"NoVerb", {}, "no verb given"},
    {"UnknownVerb", {"frobnicate"}, "unknown verb \"frobnicate\""},
    {"MissingArguments", {"info"}, "missing arguments"},
    {"TooManyArguments", {"info", "@plugin", "extra"}, "too many arguments"},
    {"UnknownOption", {"info", "@plugin", "--bogus"}, "unknown option --bogus"},
    {"MissingDll", {"info", "@missing.dll"}, "no such plug-in file"},
    {"NotADll", {"info", "@garbage.dll"}, "cannot load"},
    {"NoEntry", {"info", "@no_entry"}, "exports no Tarnivel_Plugin_Entry"},
    {"ProbeMissingDocument", {"probe", "@plugin", "@missing.mtff"}, "cannot read"},
    {"ConvertMissingDocument", {"convert", "@plugin", "@missing.mtff"}, "cannot read"},
    {"TabWidthNotANumber",
     {"convert", "@plugin", "@sample.mtff", "--tab-width", "four"},
     "--tab-width needs a number"},
    {"TabWidthTooLarge",
     {"convert", "@plugin", "@sample.mtff", "--tab-width", "4294967296"},
     "--tab-width needs a number"},
    {"TabWidthWithoutValue",
     {"convert", "@plugin", "@sample.mtff", "--tab-width"},
     "--tab-width needs a value"},
    {"OutputNotWritable",
     {"convert", "@plugin", "@sample.mtff", "--out", "@no\\such\\dir\\out.txt"},
     "cannot write"},
    {"LanguageWithoutDirectory",
     {"texts", "@plugin", "--lang", "Russian"},
     "--lang-dir and --lang go together"},
    {"MissingLanguageDirectory",
     {"texts", "@plugin", "--lang-dir", "@nowhere", "--lang", "Russian"},
     "no such directory"},
    {"PressUnknown", {"options", "@plugin", "--press", "maybe"}, "--press takes ok or cancel"},
    {"DialogOfDllWithoutEntry",
     {"goto", "@no_entry", "--press", "ok"},
     "exports no Tarnivel_Plugin_Entry"},
    {"CheckMissingDll", {"check", "@missing.dll"}, "no such plug-in file"},
    {"CheckNotADll", {"check", "@garbage.dll"}, "cannot load"},
    {"CheckNoEntry", {"check", "@no_entry"}, "exports no Tarnivel_Plugin_Entry"},
    {"SeedNegative", {"check", "@plugin", "--seed", "-1"}, "--seed needs a number"},
    {"TimeLimitZero", {"check", "@plugin", "--timeout", "0"}, "--timeout takes 1 to 3600 seconds"},
    {"SampleMissing", {"check", "@plugin", "--sample", "@missing.mtff"}, "cannot read"},
    {"LanguageFileMissing", {"lng-check", "@missing.lng"}, "no such file or directory"},
    {"LanguageCheckNotADll",
     {"lng-check", "@sample.mtff", "--plugin", "@garbage.dll"},
     "cannot load"},
    {"LanguageNameEmpty",
     {"lng-check", "@sample.mtff", "--lang", ""},
     "--lang needs a language name"},
    {"TemplateWithoutName", {"lng-template"}, "missing arguments"},
    {"TemplateMissingDll",
     {"lng-template", "Klingon", "--plugin", "@missing.dll"},
     "no such plug-in file"},
    {"TemplateEmptyName", {"lng-template", "", "--plugin", "@plugin"}, "one non-empty line"},
};
INSTANTIATE_TEST_SUITE_P(Workbench, BadInputTest, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& p) {
                           // Without this function GoogleTest would number the rows, and a failure
                           // would not tell which input it was.
                           return std::string(p.param.name);
                         });

// Every verb explains itself.
TEST(WorkbenchHelp, EveryVerbHasHelp) {
  for (const char* verb : {"info", "probe", "convert", "texts", "options", "about", "goto", "check",
                           "lng-check", "lng-template"}) {
    // The verb gets no other argument, so help must win over the check for missing ones: "info"
    // alone ends with code 2, "info --help" with 0.
    WorkbenchRun run = RunWorkbench({verb, "--help"});
    EXPECT_EQ(run.exit_code, 0u) << verb;
    // Position 0 means that the output begins with the usage line, not merely that it contains it.
    EXPECT_EQ(run.out.find(std::string("usage: workbench ") + verb), 0u) << run.out;
  }
  WorkbenchRun overview = RunWorkbench({"--help"});
  EXPECT_EQ(overview.exit_code, 0u);
  EXPECT_NE(overview.out.find("lng-template"), std::string::npos) << overview.out;
}

}  // namespace
