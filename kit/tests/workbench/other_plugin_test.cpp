// The workbench on a plug-in unlike the template (tests/other_plugin/): five options, four
// commands numbered 71 to 74, the dialogs of two of them with the same controls, and control and
// text identifiers of its own. info, command, check, texts, lng-template and lng-check must answer
// about its dialogs and texts, learnt from the DLL, and know nothing of the template's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "profile.h"

namespace {

std::string Other() { return BesideTests("other_plugin.dll"); }

// The texts the other plug-in asks for: its served texts (1011-1013, its menu 1060 and its
// commands 1081-1084) and its dialogs' texts (1201-1208, 1210-1214). 1300 is in its string table
// but asked for by nothing.
const std::set<int> kAsked = {1011, 1012, 1013, 1060, 1081, 1082, 1083, 1084, 1201, 1202, 1203,
                              1204, 1205, 1206, 1207, 1208, 1210, 1211, 1212, 1213, 1214};

// The identifiers of a language file's entries.
std::set<int> EntryIds(const std::string& file) {
  std::set<int> ids;
  for (size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2)) {
    size_t digits = at + 2;
    while (digits < file.size() && file[digits] >= '0' && file[digits] <= '9') ++digits;
    if (digits > at + 2 && digits < file.size() && file[digits] == '=') {
      ids.insert(std::stoi(file.substr(at + 2, digits - at - 2)));
    }
  }
  return ids;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// With a sample of its own format: the samples beside it are the converter's.
TEST(OtherPlugin, PassesEveryCheck) {
  ScratchDirectory scratch;
  WorkbenchRun run = RunWorkbench({"check", Other(), "--seed", "7", "--sample",
                                   scratch.Write("test_sample.doc", TestPluginSample())});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(EveryCheckPassed(run.out)) << run.out;
}

TEST(OtherPlugin, TextsListItsOwnCommands) {
  WorkbenchRun run = RunWorkbench({"texts", Other()});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  for (const char* line : {"50      1060  built-in           \"Other menu\"",
                           "71      1081  built-in           \"Info of the other\"",
                           "72      1082  built-in           \"Jump in the other\"",
                           "73      1083  built-in           \"Reset the other\"",
                           "74      1084  built-in           \"Count in the other\""}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
  EXPECT_FALSE(Has(run.out, "\n51 ")) << run.out;
}

// A command's number N names text N and string N + 1010: numbers its texts and strings leave.
TEST(OtherPlugin, InfoSaysWhichCommandNumbersAreFree) {
  WorkbenchRun run = RunWorkbench({"info", Other()});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out,
                  "\nfree numbers  4 to 49, 51 to 70, 75 to 190, 199, 205 to 289, "
                  "291 to 64525\n"))
      << run.out;
}

// Each command opens by its number, told apart by its template though Info and Count have the
// same controls; only the Jump command chooses a position.
TEST(OtherPlugin, EachCommandOpensByItsNumber) {
  struct Case {
    const char* number;
    const char* template_line;
    const char* caption;
    bool chooses;
  };
  const Case kCases[] = {
      {"71", "template      611\n", "caption       \"Info of the other\"\n", false},
      {"72", "template      612\n", "caption       \"Jump in the other\"\n", true},
      {"73", "template      613\n", "caption       \"Reset the other\"\n", false},
      {"74", "template      614\n", "caption       \"Count in the other\"\n", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number);
    WorkbenchRun run = RunWorkbench({"command", Other(), c.number, "--press", "ok"});
    EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, std::string("dialog        dialog of command ") + c.number + "\n" +
                                 c.template_line + c.caption))
        << run.out;
    EXPECT_EQ(Has(run.out, "result        2\ngoto_position 0 -> 0\n"), c.chooses) << run.out;
    EXPECT_EQ(Has(run.out, "goto_position"), c.chooses) << run.out;
  }
  WorkbenchRun none = RunWorkbench({"command", Other(), "51", "--press", "ok"});
  EXPECT_EQ(none.exit_code, 2u) << none.out << none.err;
  EXPECT_TRUE(Has(none.err, "the plug-in has no command 51; its commands: 71, 72, 73, 74"))
      << none.err;
}

TEST(OtherPlugin, TemplateHoldsWhatItAsksForAndSaysWhere) {
  WorkbenchRun run = RunWorkbench({"lng-template", Other(), "Otherish"});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_EQ(run.out.find(std::string(CONVERTER_TITLE) + "\r\nOtherish\r\n"), 0u) << run.out;
  EXPECT_EQ(EntryIds(run.out), kAsked) << run.out;
  for (const char* line :
       {"; the menu's command 72\r\n; dialog of command 72: the caption\r\n"
        "; TRANSLATE: the plug-in's English text\r\n; English: Jump in the other\r\n1082=Jump in "
        "the other",
        "; Options dialog: the check box 303 \"Safe\"\r\n; TRANSLATE: the plug-in's English "
        "text\r\n; English: Safe\r\n1204=Safe",
        "; Options dialog: the group box 312 \"Mode\"\r\n; TRANSLATE: the plug-in's English "
        "text\r\n; English: Mode\r\n1205=Mode",
        "; dialog of command 72: the radio button 332 \"To the finish\"\r\n"
        "; TRANSLATE: the plug-in's English text\r\n; English: To the finish\r\n1212=To the finish",
        // Info's and Count's texts, each with its own template's text.
        "; dialog of command 71: the static text 321 \"About this converter\"\r\n"
        "; TRANSLATE: the plug-in's English text\r\n; English: About this converter\r\n"
        "1210=About this converter",
        "; dialog of command 74: the static text 321 \"Nothing counted yet\"\r\n"
        "; TRANSLATE: the plug-in's English text\r\n; English: Nothing counted yet\r\n"
        "1214=Nothing counted yet",
        "; Options dialog: the button 2 \"Cancel\"\r\n"
        "; dialog of command 72: the button 2 \"Cancel\"\r\n"
        "; dialog of command 73: the button 2 \"Cancel\"\r\n; TRANSLATE: the plug-in's English "
        "text\r\n; English: Cancel\r\n"
        "1208=Cancel"}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
}

TEST(OtherPlugin, LanguageCheckJudgesByItsOwnTexts) {
  ScratchDirectory scratch;
  const std::string file = scratch.Path("otherish.lng");
  ASSERT_EQ(RunWorkbench({"lng-template", Other(), "Otherish", "--out", file}).exit_code, 0u);
  const std::string clean = ReadFileBytes(file);
  WorkbenchRun run = RunWorkbench({"lng-check", Other(), file, "--lang", "Otherish"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_TRUE(Has(run.out, "1 file checked: 0 errors, 0 warnings")) << run.out;
  // Its own labels, measured in its own dialogs: 1202-1207 and 1210-1213 and Cancel.
  EXPECT_TRUE(Has(run.out, "labels measured in the dialogs' font")) << run.out;

  // A template's text is never asked for; one of its own missing is named with its control.
  std::string bad = Replace(clean, "1212=To the finish\r\n", "1025=Example of CheckBox\r\n");
  bad = Replace(bad, "; English: Info of the other\r\n", "; English: Info\r\n");
  const std::string path = scratch.Write("bad.lng", bad);
  WorkbenchRun findings = RunWorkbench({"lng-check", Other(), path});
  EXPECT_EQ(findings.exit_code, 1u) << findings.out;
  for (const char* message :
       {": warning: the plug-in never asks for 1025",
        ": warning: stale: the entry for 1081 translates \"Info\", but the plug-in's English text "
        "is now \"Info of the other\"",
        ": not translated: no entry for 1212 (dialog of command 72: the radio button 332 \"To "
        "the finish\"): it stays in English"}) {
    EXPECT_TRUE(Has(findings.out, message)) << message << "\n" << findings.out;
  }
}

}  // namespace
