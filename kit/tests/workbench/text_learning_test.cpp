// Texts learnt from any plug-in: whatever the demanding test plug-in does with a text on its way
// into a control (items of a list, two texts in one control, cut short, in capitals, from a file
// named after the language), lng-template holds it with the control that shows it, lng-check finds
// the file it wrote clean and a stale record of such a text, and check passes the plug-in; where
// the workbench cannot tell a text (a label that shows only a length), it says so, and never that
// the plug-in does not ask for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/tests/demanding_plugin/demanding_ids.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

const char kDemanding[] = "demanding_plugin.dll";

struct Shape {
  const char* name;
  // Texts the shape shows, each with the words lng-template must write above it.
  std::vector<std::pair<int, std::string>> shown;
  bool told;  // whether every text can be told
};

class TextLearningTest : public testing::TestWithParam<Shape> {
 protected:
  void SetUp() override { SetEnvironmentVariableA("DEMANDING_SHAPE", GetParam().name); }
  void TearDown() override { SetEnvironmentVariableA("DEMANDING_SHAPE", NULL); }
};

std::string Entry(int id) { return "\r\n" + std::to_string(id) + "="; }

TEST_P(TextLearningTest, TheTranslatorToolsKnowEveryTextShown) {
  const Shape& shape = GetParam();
  ScratchDirectory scratch;
  const std::string path = scratch.Path("testish.lng");
  WorkbenchRun made =
      RunWorkbench({"lng-template", BesideTests(kDemanding), "Testish", "--out", path});
  ASSERT_EQ(made.exit_code, 0u) << made.out << made.err;
  const std::string file = ReadFileBytes(path);
  for (const auto& text : shape.shown) {
    const size_t entry = file.find(Entry(text.first));
    ASSERT_NE(entry, std::string::npos) << text.first << "\n" << file;
    const size_t block = file.rfind("=", entry - 1);
    EXPECT_NE(file.substr(block, entry - block).find(text.second), std::string::npos)
        << text.first << ": " << text.second << "\n"
        << file;
  }
  EXPECT_EQ(Has(made.err, "cannot be told"), !shape.told) << made.err;

  // The file it wrote is clean to its twin; a stale record of a shown text is found.
  WorkbenchRun clean =
      RunWorkbench({"lng-check", BesideTests(kDemanding), path, "--lang", "Testish"});
  EXPECT_EQ(clean.exit_code, 0u) << clean.out;
  EXPECT_TRUE(Has(clean.out, "0 errors, 0 warnings")) << clean.out;
  EXPECT_FALSE(Has(clean.out, "never asks for")) << clean.out;
  const int stale_id = shape.shown.front().first;
  std::string stale = file;
  const size_t record = stale.rfind("; English: ", stale.find(Entry(stale_id)));
  stale.insert(record + 11, "Old ");
  WorkbenchRun checked = RunWorkbench({"lng-check", BesideTests(kDemanding),
                                       scratch.Write("stale.lng", stale), "--lang", "Testish"});
  EXPECT_TRUE(Has(checked.out, "stale: the entry for " + std::to_string(stale_id))) << checked.out;
}

const Shape kShapes[] = {
    {"list_items",
     {{IDS_DEMANDING_ITEM_FIRST, "the list 312, item 1 of its list"},
      {IDS_DEMANDING_ITEM_SECOND, "the list 312, item 2 of its list"},
      {IDS_DEMANDING_ITEM_THIRD, "the list 312, item 3 of its list"}},
     true},
    {"joined",
     {{IDS_DEMANDING_SUFFIX, "Options dialog: the static text 310"},
      {IDS_DEMANDING_LABEL, "Options dialog: the static text 310"}},
     true},
    {"cut",
     {{IDS_DEMANDING_LABEL, "the static text 310 \"Label\" (told from a text cut short)"},
      {IDS_DEMANDING_ABOUT_CAPTION, "dialog of command 51: the caption"}},
     true},
    {"capitals",
     {{IDS_DEMANDING_CHECK, "Options dialog: the check box 311"},
      {IDS_DEMANDING_OPTIONS_CAPTION, "Options dialog: the caption"}},
     true},
    {"own_file_rule",
     {{IDS_DEMANDING_LABEL, "Options dialog: the static text 310"},
      {IDS_DEMANDING_ABOUT_TEXT, "dialog of command 51: the static text 313"}},
     true},
    {"counted",
     {{IDS_DEMANDING_LABEL, "where the plug-in shows this text could not be told"},
      {IDS_DEMANDING_CHECK, "Options dialog: the check box 311"}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Workbench, TextLearningTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& shape) {
                           return std::string(shape.param.name);
                         });

// check holds the plug-in to what a person sees: its captions and texts came from the check's
// language file, however the plug-in shaped them.
TEST_P(TextLearningTest, CheckPassesThePlugin) {
  ScratchDirectory scratch;
  std::string sample = scratch.Write("sample.dmd", "<<demanding>>Some text of the sample.");
  WorkbenchRun run =
      RunWorkbench({"check", BesideTests(kDemanding), "--seed", "4", "--sample", sample});
  EXPECT_TRUE(EveryCheckPassed(run.out)) << GetParam().name << "\n" << run.out << run.err;
}

}  // namespace
