// One option's controls, by the rule of its kind.
#include "options/option_controls.h"

// A text's edit field stops typing here, so that OK never reads back more than a text value
// holds; an integer's at its longest number.
static const WPARAM kTextLimit = kOptionTextSize - 1;

void PrepareControls(HWND dialog, const OptionSpec& option) {
  switch (option.kind) {
    case OptionKind::kText:
      SendDlgItemMessageA(dialog, option.controls[0], EM_LIMITTEXT, kTextLimit, 0);
      break;
    case OptionKind::kInteger: {
      // ES_NUMBER may be set on a field that exists: it then refuses typed non-digits.
      HWND edit = GetDlgItem(dialog, option.controls[0]);
      SetWindowLongA(edit, GWL_STYLE, GetWindowLongA(edit, GWL_STYLE) | ES_NUMBER);
      SendDlgItemMessageA(dialog, option.controls[0], EM_LIMITTEXT, LongestField(option) - 1, 0);
      break;
    }
    case OptionKind::kRadioPair:
    case OptionKind::kCheckBox:
    case OptionKind::kList:
      break;
  }
}

void ValueToControls(HWND dialog, const OptionSpec& option, const OptionValue& value) {
  switch (option.kind) {
    case OptionKind::kText:
      SetDlgItemTextA(dialog, option.controls[0], value.text);
      break;
    case OptionKind::kRadioPair:
      CheckDlgButton(dialog, value.number == 1 ? option.controls[0] : option.controls[1],
                     BST_CHECKED);
      break;
    case OptionKind::kCheckBox:
      CheckDlgButton(dialog, option.controls[0], value.number == 1 ? BST_CHECKED : BST_UNCHECKED);
      break;
    case OptionKind::kList:
      for (int32_t i = 0; i < option.item_count; ++i) {
        SendDlgItemMessageA(dialog, option.controls[0], CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(option.items[i]));
      }
      SendDlgItemMessageA(dialog, option.controls[0], CB_SETCURSEL,
                          static_cast<WPARAM>(value.number), 0);
      break;
    case OptionKind::kInteger:
      SetDlgItemInt(dialog, option.controls[0], static_cast<UINT>(value.number), FALSE);
      break;
  }
}

// With neither radio button checked the choice stays as it was. An integer's field may hold a
// pasted text or a number out of range: no number gives the default, any other is brought into
// the range, as storing it would.
void ControlsToValue(HWND dialog, const OptionSpec& option, OptionValue* value) {
  switch (option.kind) {
    case OptionKind::kText:
      GetDlgItemTextA(dialog, option.controls[0], value->text, sizeof value->text);
      break;
    case OptionKind::kRadioPair:
      if (IsDlgButtonChecked(dialog, option.controls[0]) == BST_CHECKED) {
        value->number = 1;
      } else if (IsDlgButtonChecked(dialog, option.controls[1]) == BST_CHECKED) {
        value->number = 2;
      }
      break;
    case OptionKind::kCheckBox:
      value->number = IsDlgButtonChecked(dialog, option.controls[0]) == BST_CHECKED ? 1 : 0;
      break;
    case OptionKind::kList:
      value->number =
          static_cast<int32_t>(SendDlgItemMessageA(dialog, option.controls[0], CB_GETCURSEL, 0, 0));
      break;
    case OptionKind::kInteger: {
      BOOL read = FALSE;
      UINT number = GetDlgItemInt(dialog, option.controls[0], &read, FALSE);
      value->number = read ? IntegerInRange(option, number) : option.default_value;
      break;
    }
  }
}
