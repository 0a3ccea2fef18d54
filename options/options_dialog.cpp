// The Options dialog: the options of the option table shown in their controls and stored back on
// OK.
#include "lang/localize_dialog.h"
#include "lang/modal_dialog.h"
#include "options/options.h"
#include "options/options_dialog_texts.h"
#include "res/resource.h"

// Static state of the Options dialog. WM_INITDIALOG stores its creation parameter here (the
// address of OptionValues, as ShowOptions passes it); OK ends the dialog with it, so the reader
// receives the address of the values just stored.
static LPARAM remembered_creation_parameter;

// Typing stops here, so that OK never reads back more than a text value holds.
static const WPARAM kEditLimit = kOptionTextSize - 1;

// One option's value into its controls. While the dialog is open the values live only there.
static void ValueToControls(HWND dialog, const OptionSpec& option, const OptionValue& value) {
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
  }
}

// One option's controls back into its value. With neither radio button checked the choice stays
// as it was.
static void ControlsToValue(HWND dialog, const OptionSpec& option, OptionValue* value) {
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
  }
}

// The options go to and from their controls in the order of their fields.
static void StateToControls(HWND dialog) {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    ValueToControls(dialog, OptionOfField(field), option_state.values[field - 1]);
  }
}

static void ControlsToState(HWND dialog) {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    ControlsToValue(dialog, OptionOfField(field), &option_state.values[field - 1]);
  }
}

static void LimitTextFields(HWND dialog) {
  for (const OptionSpec& option : kOptionTable) {
    if (option.kind != OptionKind::kText) continue;
    SendDlgItemMessageA(dialog, option.controls[0], EM_LIMITTEXT, kEditLimit, 0);
  }
}

static INT_PTR OnInitDialog(HWND dialog, LPARAM creation_parameter) {
  ParseOptionValues();
  LocalizeDialog(dialog, OptionsDialogTexts, PluginDialogLanguage());
  LimitTextFields(dialog);
  remembered_creation_parameter = creation_parameter;
  StateToControls(dialog);
  return TRUE;  // the dialog manager gives the focus to the first tab stop
}

// The values reach option_state and OptionValues only here, in one step just before the end.
static INT_PTR OnOk(HWND dialog) {
  ControlsToState(dialog);
  StoreOptionValues();
  return EndModalDialog(dialog, remembered_creation_parameter);
}

// The Cancel button, the Escape key and the close box: nothing is stored.
static INT_PTR OnCancel(HWND dialog) { return EndModalDialog(dialog, 0); }

// The whole WPARAM is compared, so a command with a notification code is not ours.
static INT_PTR OnCommand(HWND dialog, WPARAM command) {
  switch (command) {
    case IDOK:
      return OnOk(dialog);
    case IDCANCEL:
      return OnCancel(dialog);
    default:
      return FALSE;
  }
}

static INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog, lparam);
    case WM_COMMAND:
      return OnCommand(dialog, wparam);
    default:
      return FALSE;
  }
}

int32_t WINAPI ShowOptions(HWND parent) {
  return RunModalDialog(IDD_OPTIONS, parent, OptionsDialogProc,
                        reinterpret_cast<LPARAM>(OptionValues));
}
