// No false failure of a correct plug-in's dialogs: the demanding test plug-in's dialogs, whose
// templates lack WS_VISIBLE or which hold 5,000 controls, are read once they show and ended in
// every way, by the dialog driver and by the workbench; a button that no person could press is
// "could not press", never "did not close".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/tests/demanding_plugin/demanding_ids.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "kit/reader/dialog_driver.h"
#include "kit/reader/stand_in_reader.h"

namespace {

const char kDemanding[] = "demanding_plugin.dll";

// The demanding plug-in in this process, in `shape`.
class DemandingPlugin {
 public:
  explicit DemandingPlugin(const char* shape) {
    SetEnvironmentVariableA("DEMANDING_SHAPE", shape);
    loaded_ = reader_.Load(BesideTests(kDemanding));
    SetEnvironmentVariableA("DEMANDING_SHAPE", NULL);
  }
  bool loaded() const { return loaded_; }
  PluginDescriptor& descriptor() { return *reader_.descriptor(); }

 private:
  StandInReader reader_;
  bool loaded_;
};

struct Ending {
  DialogPress press;
  const char* name;
  bool confirms;
};
const Ending kEndings[] = {
    {DialogPress::kOkButton, "OK", true},         {DialogPress::kCancelButton, "Cancel", false},
    {DialogPress::kEscapeKey, "Escape", false},   {DialogPress::kEnterKey, "Enter", true},
    {DialogPress::kCloseBox, "close box", false},
};

// A tick of 1 ms is due long before the modal loop first goes idle and shows a dialog whose
// template lacks WS_VISIBLE: the driver reads it once it shows, and every press lands.
TEST(DialogDriver, ReadsAHiddenTemplateOnceItShowsAndEndsItEveryWay) {
  DemandingPlugin plugin("hidden");
  ASSERT_TRUE(plugin.loaded());
  PluginDescriptor& d = plugin.descriptor();
  for (const Ending& ending : kEndings) {
    DialogScript script;
    script.press = ending.press;
    script.tick_ms = 1;
    DialogRun run = RunDialog([&d](HWND owner) { return d.show_options(owner); }, script);
    EXPECT_TRUE(run.opened) << ending.name;
    EXPECT_FALSE(run.timed_out) << ending.name;
    EXPECT_NE(run.shown.style & WS_VISIBLE, 0u) << ending.name;
    EXPECT_EQ(run.could_not_press, "") << ending.name;
    EXPECT_EQ(run.result, ending.confirms ? reinterpret_cast<intptr_t>(d.option_values) : 0)
        << ending.name;
  }
}

// A button that is disabled or hidden cannot be pressed: the driver says why, tries again while
// the dialog stays open, and the safety timer ends it.
TEST(DialogDriver, AButtonNoPersonCouldPressIsCouldNotPress) {
  DemandingPlugin plugin("");
  ASSERT_TRUE(plugin.loaded());
  PluginDescriptor& d = plugin.descriptor();
  struct Case {
    DialogPress press;
    int button;
    bool hide;
    const char* why;
  };
  const Case cases[] = {
      {DialogPress::kOkButton, IDOK, false, "the OK button is disabled"},
      {DialogPress::kCancelButton, IDCANCEL, true, "the Cancel button is hidden"},
  };
  for (const Case& c : cases) {
    DialogScript script;
    script.press = c.press;
    script.safety_ms = 2500;
    script.action = [&c](HWND dialog) {
      HWND button = GetDlgItem(dialog, c.button);
      if (c.hide) {
        ShowWindow(button, SW_HIDE);
      } else {
        EnableWindow(button, FALSE);
      }
    };
    DialogRun run = RunDialog([&d](HWND owner) { return d.show_options(owner); }, script);
    EXPECT_TRUE(run.opened) << c.why;
    EXPECT_TRUE(run.timed_out) << c.why;
    EXPECT_EQ(run.could_not_press, c.why);
    EXPECT_GE(run.presses, 2) << c.why;
  }
}

// The whole check passes the correct plug-in in each shape of its dialogs, and with a cut of its
// texts of its own (a plain one, not the template's).
class DialogShapesTest : public testing::TestWithParam<const char*> {};

TEST_P(DialogShapesTest, ACorrectPluginPassesTheCheck) {
  ScratchDirectory scratch;
  std::string sample = scratch.Write("sample.dmd", "<<demanding>>Some text of the sample.");
  SetEnvironmentVariableA("DEMANDING_SHAPE", GetParam());
  WorkbenchRun run =
      RunWorkbench({"check", BesideTests(kDemanding), "--seed", "2", "--sample", sample});
  SetEnvironmentVariableA("DEMANDING_SHAPE", NULL);
  EXPECT_TRUE(EveryCheckPassed(run.out)) << run.out << run.err;
  EXPECT_EQ(run.exit_code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Workbench, DialogShapesTest,
                         testing::Values("plain", "hidden", "simple_cut"),
                         [](const testing::TestParamInfo<const char*>& shape) {
                           return std::string(shape.param);
                         });

// The dialog of 5,000 controls, whose every opening takes seconds under Wine, is opened and ended
// by the dialog verbs.
TEST(DialogShapes, ADialogOfThousandsOfControlsIsOpenedAndEnded) {
  SetEnvironmentVariableA("DEMANDING_SHAPE", "crowded");
  for (const char* press : {"ok", "cancel"}) {
    WorkbenchRun run = RunWorkbench({"options", BesideTests(kDemanding), "--press", press});
    EXPECT_EQ(run.exit_code, 0u) << press << "\n" << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "control 5399")) << press;
    EXPECT_FALSE(Has(run.out, "did not close")) << run.out;
  }
  SetEnvironmentVariableA("DEMANDING_SHAPE", NULL);
}

// The build reads resource scripts as UTF-8, as the profile is written: a text of the string table
// holds the letters its script has, not each byte read as a letter of code page 1252.
TEST(ResourceScripts, AreReadAsUtf8) {
  HMODULE module = LoadLibraryExA(BesideTests(kDemanding).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  wchar_t text[64] = L"";
  LoadStringW(module, IDS_DEMANDING_LETTERS, text, 64);
  FreeLibrary(module);
  EXPECT_EQ(std::wstring(text), L"B\u00fccher \u00a9 \u20ac");
}

}  // namespace
