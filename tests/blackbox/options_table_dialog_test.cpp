// The Options dialog for any option table: each option shown in its controls as stored, read back
// on OK into its field by the rule of its kind, and nothing stored by any other way out.
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tests/support/option_table_support.h"

namespace {

// Runs the dialog on a freshly loaded plug-in and compares three things: the controls' snapshot,
// the call's result and the raw bytes of the descriptor's option values. The table drives both
// sides: Choose sets an option's controls, StoredField and Stored build the bytes that OK must
// leave, and ExpectShown checks the controls against the same text or number. A test fills the
// value buffer before it opens the dialog and reads it back after the dialog has closed.
class OptionsTableDialogTest : public PluginTest {
 protected:
  // The length is given, so the NULs between the fields and the zeros behind them take part in the
  // comparison.
  std::string Values() { return std::string(descriptor().option_values, kOptionValuesSize); }

  DialogRun Run(DialogPress press, std::function<void(HWND)> action = nullptr) {
    return RunOpeningDialog(descriptor(), OptionsDialog(), press, action);
  }
};

// The stored form of one value per option, by field, with zeros up to the buffer's end.
std::string Stored(const std::vector<std::string>& fields) {
  std::string bytes;
  // Each field brings its own NUL, so an empty one still holds its place: "" and "2" give a NUL,
  // the digit 2 and a NUL.
  for (const std::string& field : fields) bytes += field + '\0';
  bytes.resize(kOptionValuesSize, '\0');
  return bytes;
}

// What the controls of `option` show for `text` or `number`.
void ExpectShown(const DialogSnapshot& s, const OptionSpec& option, const std::string& text,
                 int32_t number) {
  SCOPED_TRACE(option.name);
  // Only a radio pair has a second control to look at; every other kind is checked through this
  // one.
  const ControlSnapshot* first = s.Control(option.controls[0]);
  ASSERT_NE(first, nullptr) << "no control " << option.controls[0];
  switch (option.kind) {
    case OptionKind::kText:
      EXPECT_EQ(first->text, text);
      // One less than the field's size, which leaves room for the NUL.
      EXPECT_EQ(first->text_limit, static_cast<int>(kOptionTextSize - 1));
      break;
    case OptionKind::kRadioPair: {
      const ControlSnapshot* second = s.Control(option.controls[1]);
      ASSERT_NE(second, nullptr) << "no control " << option.controls[1];
      // Number 1 means the first button and 2 the second, so exactly one of the two is expected to
      // be checked.
      EXPECT_EQ(first->check_state, number == 1 ? BST_CHECKED : BST_UNCHECKED);
      EXPECT_EQ(second->check_state, number == 1 ? BST_UNCHECKED : BST_CHECKED);
      break;
    }
    case OptionKind::kCheckBox:
      EXPECT_EQ(first->check_state, number == 1 ? BST_CHECKED : BST_UNCHECKED);
      break;
    case OptionKind::kList:
      EXPECT_EQ(first->items,
                std::vector<std::string>(option.items, option.items + option.item_count));
      // The number is the item's index counted from 0, as the combo box counts it.
      EXPECT_EQ(first->selection, number);
      break;
    case OptionKind::kInteger:
      EXPECT_EQ(first->text, std::to_string(number));
      EXPECT_NE(first->style & ES_NUMBER, 0u);
      EXPECT_EQ(first->text_limit, static_cast<int>(LongestField(option) - 1));
      break;
  }
}

// Sets the controls of `option` to show `text` or `number`, as a user would.
void Choose(HWND dialog, const OptionSpec& option, const std::string& text, int32_t number) {
  switch (option.kind) {
    case OptionKind::kText:
      // Emptied first, so that the typed text replaces what the dialog showed at opening.
      SetDlgItemTextA(dialog, option.controls[0], "");
      TypeText(dialog, option.controls[0], text);
      break;
    case OptionKind::kRadioPair:
      ClickButton(dialog, option.controls[number == 1 ? 0 : 1]);
      break;
    case OptionKind::kCheckBox:
      // A click toggles the box, so it is clicked only when its state differs from the wanted one:
      // checked and number 0 gives a click, checked and number 1 gives none.
      if ((IsDlgButtonChecked(dialog, option.controls[0]) == BST_CHECKED) != (number == 1)) {
        ClickButton(dialog, option.controls[0]);
      }
      break;
    case OptionKind::kList:
      // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the choice is stored only if the dialog
      // asks the combo box for its selection.
      SendDlgItemMessageA(dialog, option.controls[0], CB_SETCURSEL, static_cast<WPARAM>(number), 0);
      break;
    case OptionKind::kInteger:
      SetDlgItemTextA(dialog, option.controls[0], "");
      TypeText(dialog, option.controls[0], std::to_string(number));
      break;
  }
}

TEST_F(OptionsTableDialogTest, AtLoadEachOptionShowsItsDefaultAndOkStoresIt) {
  ASSERT_EQ(Values(), std::string(kOptionValuesSize, '\0'));
  DialogRun run = Run(DialogPress::kOkButton);
  std::vector<std::string> fields;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    ExpectShown(run.shown, option, "", option.default_value);
    fields.push_back(StoredField(option, "", option.default_value));
  }
  EXPECT_EQ(run.result,
            static_cast<int32_t>(reinterpret_cast<intptr_t>(descriptor().option_values)));
  EXPECT_EQ(Values(), Stored(fields));
}

TEST_F(OptionsTableDialogTest, EachOptionChangedInItsControlsIsStoredAndShownAgain) {
  // One option at a time away from its default, so that a control read into another option's
  // field shows.
  for (int32_t changed = 1; changed <= kOptionCount; ++changed) {
    const OptionSpec& option = OptionOfField(changed);
    SCOPED_TRACE(option.name);
    // All zeros is the state at load, so every option starts from its default again and the last
    // round's change is gone.
    memset(descriptor().option_values, 0, kOptionValuesSize);
    // The option's name makes the text differ from option to option.
    const std::string text = "typed " + std::string(option.name);
    // For a radio pair with default 2 this is 3 - 2 = 1; for a list of three items with default 0
    // it is 2, the last item.
    const int32_t number = OtherNumber(option);
    DialogRun run =
        Run(DialogPress::kOkButton, [&](HWND dialog) { Choose(dialog, option, text, number); });
    std::vector<std::string> fields;
    for (int32_t field = 1; field <= kOptionCount; ++field) {
      const OptionSpec& o = OptionOfField(field);
      fields.push_back(field == changed ? StoredField(o, text, number)
                                        : StoredField(o, "", o.default_value));
    }
    EXPECT_EQ(Values(), Stored(fields));

    // Cancel closes this second opening, so the bytes compared below are still those that the
    // first one stored.
    DialogRun again = Run(DialogPress::kCancelButton);
    ExpectShown(again.shown, option, text, number);
    EXPECT_EQ(Values(), Stored(fields));
  }
}

TEST_F(OptionsTableDialogTest, CancelAfterChangingEveryOptionStoresNothing) {
  std::string before(kOptionValuesSize, '\0');
  // The last eight bytes are marked, so that clearing or filling the buffer up to its end would
  // show as well.
  before.replace(kOptionValuesSize - 8, 8, "residue!");
  memcpy(descriptor().option_values, before.data(), kOptionValuesSize);
  for (DialogPress press :
       {DialogPress::kCancelButton, DialogPress::kEscapeKey, DialogPress::kCloseBox}) {
    DialogRun run = Run(press, [](HWND dialog) {
      for (const OptionSpec& option : kOptionTable) {
        Choose(dialog, option, "changed", OtherNumber(option));
      }
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(Values(), before);
  }
}

}  // namespace
