// The Options dialog through the descriptor's show_options slot: what it shows for the stored
// values, what OK stores and returns, and that every other way out leaves the values alone. These
// pin the template's four options; options_table_dialog_test.cpp covers any option table.
#include <string.h>
#include <windows.h>

#include "options/option_codec.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/template_oracle.h"

namespace {

// The stored form: the four fields, each with its NUL, and zeros up to the buffer's end.
std::string Stored(const std::string& edit, const std::string& radio, const std::string& check,
                   const std::string& combo) {
  std::string bytes = edit + '\0' + radio + '\0' + check + '\0' + combo + '\0';
  bytes.resize(kOptionValuesSize, '\0');
  return bytes;
}

const std::vector<std::string> kComboItems = {"String1", "String2", "String3"};

const int kEdit = IDC_OPTIONS_EDIT, kCombo = IDC_OPTIONS_COMBO, kCheck = IDC_OPTIONS_CHECK;
const int kRadio1 = IDC_OPTIONS_RADIO1, kRadio2 = IDC_OPTIONS_RADIO2;

class OptionsDialogTest : public TemplateOptionsOracleTest {
 protected:
  std::string Values() { return std::string(descriptor().option_values, kOptionValuesSize); }
  void SetValues(const std::string& bytes) {
    ASSERT_EQ(bytes.size(), kOptionValuesSize);
    memcpy(descriptor().option_values, bytes.data(), kOptionValuesSize);
  }
  int32_t OptionValuesAddress() {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(descriptor().option_values));
  }

  DialogRun Run(DialogPress press, std::function<void(HWND)> action = nullptr) {
    return RunOpeningDialog(descriptor(), OptionsDialog(), press, action);
  }
};

struct ShownOptions {
  std::string edit;
  int radio1, radio2, check;
  int selection;
};

void ExpectShown(const DialogSnapshot& s, const ShownOptions& expected) {
  ASSERT_NE(s.Control(kEdit), nullptr);
  ASSERT_NE(s.Control(kCombo), nullptr);
  EXPECT_EQ(s.Control(kEdit)->text, expected.edit);
  EXPECT_EQ(s.Control(kRadio1)->check_state, expected.radio1);
  EXPECT_EQ(s.Control(kRadio2)->check_state, expected.radio2);
  EXPECT_EQ(s.Control(kCheck)->check_state, expected.check);
  EXPECT_EQ(s.Control(kCombo)->items, kComboItems);
  EXPECT_EQ(s.Control(kCombo)->selection, expected.selection);
}

TEST_F(OptionsDialogTest, ValuesAtLoadShowTheDefaultsAndOkStoresThem) {
  ASSERT_EQ(Values(), std::string(kOptionValuesSize, '\0'));
  DialogRun run = Run(DialogPress::kOkButton);
  ExpectShown(run.shown, {"", BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, 0});
  EXPECT_EQ(run.shown.Control(kEdit)->text_limit, 255);
  EXPECT_EQ(run.initial_focus_id, kEdit);  // the first tab stop
  EXPECT_TRUE(run.owner_disabled);
  EXPECT_TRUE(run.owner_enabled_after);

  // The result is the address of the values, the one the descriptor names, and not IDOK.
  EXPECT_EQ(run.result, OptionValuesAddress());
  EXPECT_NE(run.result, IDOK);
  EXPECT_EQ(Values(), Stored("", "2", "OFF", "0"));
}

TEST_F(OptionsDialogTest, ChangesMadeInTheDialogRoundTrip) {
  SetValues(Stored("hello", "1", "ON", "2"));
  DialogRun run = Run(DialogPress::kOkButton, [](HWND dialog) {
    SetDlgItemTextA(dialog, kEdit, "");
    TypeText(dialog, kEdit, "typed text");
    ClickButton(dialog, kRadio2);
    ClickButton(dialog, kCheck);
    SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 1, 0);
  });
  ExpectShown(run.shown, {"hello", BST_CHECKED, BST_UNCHECKED, BST_CHECKED, 2});
  ExpectShown(run.before_press, {"typed text", BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, 1});
  EXPECT_EQ(run.result, OptionValuesAddress());
  EXPECT_EQ(Values(), Stored("typed text", "2", "OFF", "1"));

  // The next opening starts from what was stored, and OK without changes keeps it.
  DialogRun again = Run(DialogPress::kOkButton, [](HWND dialog) { ClickButton(dialog, kRadio1); });
  ExpectShown(again.shown, {"typed text", BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, 1});
  EXPECT_EQ(Values(), Stored("typed text", "1", "OFF", "1"));
}

TEST_F(OptionsDialogTest, OkWithoutChangesWritesTheStoredForm) {
  struct Case {
    std::string before;
    ShownOptions shown;
    std::string after;
  };
  const std::vector<Case> cases = {
      {Stored("text", "1", "ON", "1"),
       {"text", BST_CHECKED, BST_UNCHECKED, BST_CHECKED, 1},
       Stored("text", "1", "ON", "1")},
      {Stored("", "x", "on", "7"),
       {"", BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, 0},
       Stored("", "2", "OFF", "0")},
      {Stored("", "", "", "-1"),
       {"", BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, 0},
       Stored("", "2", "OFF", "0")},
      {Stored("a", "2", "OFF", "2"),
       {"a", BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, 2},
       Stored("a", "2", "OFF", "2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before.substr(0, 16)));
    SetValues(c.before);
    DialogRun run = Run(DialogPress::kOkButton);
    ExpectShown(run.shown, c.shown);
    EXPECT_EQ(run.result, OptionValuesAddress());
    EXPECT_EQ(Values(), c.after);
  }
}

TEST_F(OptionsDialogTest, OkWithNeitherRadioButtonCheckedKeepsTheStoredChoice) {
  // Automatic radio buttons keep one checked, so only a program brings this about; the choice
  // that was stored stays, whichever it was.
  for (const char* radio : {"1", "2"}) {
    SCOPED_TRACE(radio);
    SetValues(Stored("text", radio, "ON", "1"));
    DialogRun run = Run(DialogPress::kOkButton, [](HWND dialog) {
      CheckDlgButton(dialog, kRadio1, BST_UNCHECKED);
      CheckDlgButton(dialog, kRadio2, BST_UNCHECKED);
    });
    ASSERT_NE(run.before_press.Control(kRadio1), nullptr);
    EXPECT_EQ(run.before_press.Control(kRadio1)->check_state, BST_UNCHECKED);
    EXPECT_EQ(run.before_press.Control(kRadio2)->check_state, BST_UNCHECKED);
    EXPECT_EQ(run.result, OptionValuesAddress());
    EXPECT_EQ(Values(), Stored("text", radio, "ON", "1"));
  }
}

TEST_F(OptionsDialogTest, EveryOtherWayOutKeepsTheValuesByteForByte) {
  // Fields that a store would rewrite in their stored form ("2", "OFF", "0"), and bytes behind the
  // fourth field that only a stray write would touch.
  std::string before = Stored("keep me", "x", "on", "7");
  before.replace(40, 8, "residue!");
  const DialogPress presses[] = {DialogPress::kCancelButton, DialogPress::kEscapeCommand,
                                 DialogPress::kEscapeKey, DialogPress::kCloseMessage,
                                 DialogPress::kCloseBox};
  for (DialogPress press : presses) {
    SCOPED_TRACE(static_cast<int>(press));
    SetValues(before);
    DialogRun run = Run(press, [](HWND dialog) {
      SetDlgItemTextA(dialog, kEdit, "changed");
      ClickButton(dialog, kRadio2);
      ClickButton(dialog, kCheck);
      SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 0, 0);
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(Values(), before);
  }
}

TEST_F(OptionsDialogTest, EnterKeyIsOk) {
  DialogRun run = Run(DialogPress::kEnterKey);
  EXPECT_EQ(run.result, OptionValuesAddress());
  EXPECT_EQ(Values(), Stored("", "2", "OFF", "0"));
}

TEST_F(OptionsDialogTest, CommandsWithANotificationCodeAreNotOk) {
  SetValues(Stored("keep", "1", "ON", "1"));
  const std::string before = Values();
  DialogRun run = Run(DialogPress::kCancelButton, [](HWND dialog) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 1), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 1), 0);
  });
  EXPECT_EQ(run.result, 0);  // the dialog was still open for Cancel
  EXPECT_EQ(Values(), before);
}

TEST_F(OptionsDialogTest, EditFieldRefusesA256thCharacter) {
  const std::string full(255, 'e');
  SetValues(Stored(full, "2", "OFF", "0"));
  DialogRun run = Run(DialogPress::kOkButton, [](HWND dialog) { TypeText(dialog, kEdit, "Z"); });
  EXPECT_EQ(run.before_press.Control(kEdit)->text, full);
  EXPECT_EQ(Values(), Stored(full, "2", "OFF", "0"));

  // Typing into an empty field stops at 255 characters too.
  SetValues(Stored("", "2", "OFF", "0"));
  const std::string typed = std::string(250, 'a') + std::string(50, 'b');
  run = Run(DialogPress::kOkButton, [&](HWND dialog) { TypeText(dialog, kEdit, typed); });
  EXPECT_EQ(run.before_press.Control(kEdit)->text, typed.substr(0, 255));
  EXPECT_EQ(Values(), Stored(typed.substr(0, 255), "2", "OFF", "0"));
}

TEST_F(OptionsDialogTest, FirstFieldLongerThan255ShowsItsFirst255) {
  // 260 characters fill the buffer with the three short fields behind them.
  std::string before = std::string(260, 'L') + '\0' + "1" + '\0' + "ON" + '\0' + "1" + '\0';
  ASSERT_EQ(before.size(), kOptionValuesSize);
  SetValues(before);
  DialogRun run = Run(DialogPress::kOkButton);
  ExpectShown(run.shown, {std::string(255, 'L'), BST_CHECKED, BST_UNCHECKED, BST_CHECKED, 1});
  // The store ends at the fourth NUL, byte 262; what lies behind it stays.
  EXPECT_EQ(Values().substr(0, 263), Stored(std::string(255, 'L'), "1", "ON", "1").substr(0, 263));
  EXPECT_EQ(Values().substr(263), before.substr(263));
}

}  // namespace
