// The About and Go-to commands through the descriptor's command table, as the reader runs them.
#include <windows.h>

#include "convert/format_examples.h"
#include "options/option_codec.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/plugin_fixture.h"

namespace {

class CommandsDialogTest : public PluginTest {
 protected:
  DialogRun Run(const DialogUnderTest& kind, DialogPress press,
                std::function<void(HWND)> action = nullptr) {
    return RunOpeningDialog(descriptor(), kind, press, action);
  }

  // OK on the Go-to dialog after clicking `choice` (0: the initial choice).
  DialogRun GoTo(int choice) {
    // The click comes before OK, and choice 0 clicks nothing, so OK then takes whatever the dialog
    // checked by itself.
    return Run(GoToDialog(), DialogPress::kOkButton, [choice](HWND dialog) {
      if (choice != 0) ClickButton(dialog, choice);
    });
  }

  // A conversion whose HostRecode answers 11: text_end 11, text_middle 5.
  void ConvertTo11Characters() {
    reader.recode_result = 11;
    const FormatExample e = DocumentOfText("a text of more than eleven characters");
    ASSERT_EQ(reader.Convert(e.document, e.tab_width).result, kConverted);
  }
};

// The identifiers are 101 to 103, which leaves 0 free to mean "no click" in GoTo.
const int kBegin = IDC_GOTO_BEGIN, kMiddle = IDC_GOTO_MIDDLE, kEnd = IDC_GOTO_END;

// Even OK gives 0 here, so a caller cannot mistake the About dialog's end for kGoToChosen.
TEST_F(CommandsDialogTest, AboutEndsWithZeroEveryWay) {
  const DialogPress presses[] = {DialogPress::kOkButton,      DialogPress::kEnterKey,
                                 DialogPress::kEscapeCommand, DialogPress::kEscapeKey,
                                 DialogPress::kCloseMessage,  DialogPress::kCloseBox};
  for (DialogPress press : presses) {
    SCOPED_TRACE(static_cast<int>(press));
    DialogRun run = Run(AboutDialog(), press);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.initial_focus_id, IDOK);
    // The owner must be disabled while the dialog is open and usable again afterwards, whichever
    // way the dialog ended.
    EXPECT_TRUE(run.owner_disabled);
    EXPECT_TRUE(run.owner_enabled_after);
  }
}

TEST_F(CommandsDialogTest, GoToOpensOnTheBeginningEveryTime) {
  ConvertTo11Characters();
  // Each run leaves a choice other than the beginning, so a choice carried over would show up in
  // the next run.
  for (int choice : {kEnd, kMiddle, kEnd}) {
    DialogRun run = GoTo(choice);
    EXPECT_EQ(run.shown.Control(kBegin)->check_state, BST_CHECKED);
    EXPECT_EQ(run.shown.Control(kMiddle)->check_state, BST_UNCHECKED);
    EXPECT_EQ(run.shown.Control(kEnd)->check_state, BST_UNCHECKED);
    EXPECT_EQ(run.initial_focus_id, kBegin);
    EXPECT_EQ(run.result, kGoToChosen);
  }
}

TEST_F(CommandsDialogTest, GoToWritesTheChosenPositionOfTheLastConversion) {
  ConvertTo11Characters();
  // The positions follow from a text end of 11. Middle comes twice, the second time after a run
  // that wrote 0, so a result cannot depend on the run before.
  struct Case {
    int choice;
    uint32_t position;
  } cases[] = {{kMiddle, 5}, {kEnd, 11}, {0, 0}, {kBegin, 0}, {kMiddle, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // 777 is none of the expected positions, so a written 0 can be told from a word left alone.
    descriptor().goto_position = 777;
    DialogRun run = GoTo(c.choice);
    EXPECT_EQ(run.result, kGoToChosen);  // not IDOK
    EXPECT_EQ(descriptor().goto_position, c.position);
  }
}

TEST_F(CommandsDialogTest, GoToWithNoChoiceCheckedGoesToTheEnd) {
  ConvertTo11Characters();
  // CheckDlgButton clears this one button and checks no other, which a click could not do; OK then
  // finds the whole group unchecked.
  DialogRun run = Run(GoToDialog(), DialogPress::kOkButton,
                      [](HWND dialog) { CheckDlgButton(dialog, kBegin, BST_UNCHECKED); });
  EXPECT_EQ(run.result, kGoToChosen);
  EXPECT_EQ(descriptor().goto_position, 11u);
}

// With no text converted, middle and end are 0 as well, and OK must still replace the 777.
TEST_F(CommandsDialogTest, GoToBeforeAnyConversionWritesZero) {
  for (int choice : {kBegin, kMiddle, kEnd}) {
    descriptor().goto_position = 777;
    DialogRun run = GoTo(choice);
    EXPECT_EQ(run.result, kGoToChosen);
    EXPECT_EQ(descriptor().goto_position, 0u);
  }
}

TEST_F(CommandsDialogTest, GoToEndedWithoutOkKeepsThePosition) {
  ConvertTo11Characters();
  // Puts a known 5 in place first. The loop then clicks the end before leaving, so a position
  // stored by mistake would be 11.
  ASSERT_EQ(GoTo(kMiddle).result, kGoToChosen);
  ASSERT_EQ(descriptor().goto_position, 5u);
  const DialogPress presses[] = {DialogPress::kCancelButton, DialogPress::kEscapeCommand,
                                 DialogPress::kEscapeKey, DialogPress::kCloseMessage,
                                 DialogPress::kCloseBox};
  for (DialogPress press : presses) {
    SCOPED_TRACE(static_cast<int>(press));
    DialogRun run = Run(GoToDialog(), press, [](HWND dialog) { ClickButton(dialog, kEnd); });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(descriptor().goto_position, 5u);
  }
}

TEST_F(CommandsDialogTest, CommandsWithANotificationCodeAreNotHandled) {
  ConvertTo11Characters();
  descriptor().goto_position = 777;
  DialogRun run = Run(GoToDialog(), DialogPress::kCancelButton, [](HWND dialog) {
    ClickButton(dialog, kEnd);
    // MAKEWPARAM(IDOK, 1) is 0x10001, not 1, so a handler that compares the whole WPARAM passes it
    // by. One that looked at the low word alone would store 11 and end with kGoToChosen.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 1), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0);
  });
  EXPECT_EQ(run.result, 0);  // the dialog was still open for Cancel
  EXPECT_EQ(descriptor().goto_position, 777u);
}

TEST_F(CommandsDialogTest, DialogsWithAnInvalidOwnerFailAndChangeNothing) {
  // A window handle that names no window: DialogBoxParamA refuses it, and its failure value
  // (0 under Wine) comes back unchanged.
  HWND no_window = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
  ASSERT_NE(no_window, nullptr);
  DestroyWindow(no_window);
  descriptor().goto_position = 777;
  // The explicit size copies all 268 bytes, including those after a NUL, so the comparison at the
  // end covers the whole block.
  const std::string values(descriptor().option_values, kOptionValuesSize);
  DialogScript script;
  script.owner = no_window;
  script.press = DialogPress::kEscapeCommand;
  for (const DialogUnderTest& kind : AllDialogs()) {
    // Run through the driver, whose safety timer would end a dialog that opened anyway.
    DialogRun run = RunDialogUnderTest(descriptor(), kind, script);
    EXPECT_EQ(run.result, 0) << kind.name;
    EXPECT_FALSE(run.opened) << kind.name;
  }
  EXPECT_EQ(descriptor().goto_position, 777u);
  EXPECT_EQ(std::string(descriptor().option_values, kOptionValuesSize), values);
}

TEST_F(CommandsDialogTest, PositionSurvivesANewCallOfTheEntry) {
  ConvertTo11Characters();
  ASSERT_EQ(GoTo(kEnd).result, kGoToChosen);
  // The second call rewrites the plug-in's words in the same static descriptor but leaves
  // goto_position out, so the address is unchanged and the 11 stays.
  ASSERT_EQ(reader.entry()(), reader.descriptor());
  EXPECT_EQ(descriptor().goto_position, 11u);
}

}  // namespace
