// The Options dialog: the four example options shown in their controls and stored back on OK.
#include "lang/dialog_text_tables.h"
#include "lang/localize_dialog.h"
#include "options/options.h"
#include "res/resource.h"
#include "ui/modal_dialog.h"

// Static state of the Options dialog. WM_INITDIALOG stores its creation parameter here (the
// address of OptionValues, as ShowOptions passes it); OK ends the dialog with it, so the reader
// receives the address of the values just stored.
static LPARAM remembered_creation_parameter;

// Typing stops here, so that OK never reads back more than edit_text holds.
static const WPARAM kEditLimit = kEditTextSize - 1;

// The combo box's items, the same under every interface language.
static const char* const kComboItems[] = {"String1", "String2", "String3"};

// option_state into the controls. While the dialog is open the values live only there.
static void StateToControls(HWND dialog) {
  SetDlgItemTextA(dialog, IDC_OPTIONS_EDIT, option_state.edit_text);
  CheckDlgButton(dialog, option_state.radio_choice == 1 ? IDC_OPTIONS_RADIO1 : IDC_OPTIONS_RADIO2,
                 BST_CHECKED);
  CheckDlgButton(dialog, IDC_OPTIONS_CHECK,
                 option_state.check_state == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (const char* item : kComboItems) {
    SendDlgItemMessageA(dialog, IDC_OPTIONS_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendDlgItemMessageA(dialog, IDC_OPTIONS_COMBO, CB_SETCURSEL,
                      static_cast<WPARAM>(option_state.combo_index), 0);
}

// The controls back into option_state. With neither radio button checked the choice stays as it
// was.
static void ControlsToState(HWND dialog) {
  GetDlgItemTextA(dialog, IDC_OPTIONS_EDIT, option_state.edit_text, sizeof option_state.edit_text);
  if (IsDlgButtonChecked(dialog, IDC_OPTIONS_RADIO1) == BST_CHECKED) {
    option_state.radio_choice = 1;
  } else if (IsDlgButtonChecked(dialog, IDC_OPTIONS_RADIO2) == BST_CHECKED) {
    option_state.radio_choice = 2;
  }
  option_state.check_state = IsDlgButtonChecked(dialog, IDC_OPTIONS_CHECK) == BST_CHECKED ? 1 : 0;
  option_state.combo_index =
      static_cast<int32_t>(SendDlgItemMessageA(dialog, IDC_OPTIONS_COMBO, CB_GETCURSEL, 0, 0));
}

static INT_PTR OnInitDialog(HWND dialog, LPARAM creation_parameter) {
  ParseOptionValues();
  LocalizeDialog(dialog, OptionsDialogTexts, PluginDialogLanguage());
  SendDlgItemMessageA(dialog, IDC_OPTIONS_EDIT, EM_LIMITTEXT, kEditLimit, 0);
  remembered_creation_parameter = creation_parameter;
  StateToControls(dialog);
  return TRUE;  // the dialog manager gives the focus to the edit field, the first tab stop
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
