// The Options dialog: the options of the option table shown in their controls and stored back on
// OK.
#include "lang/localize_dialog.h"
#include "lang/modal_dialog.h"
#include "options/option_controls.h"
#include "options/options.h"
#include "options/options_dialog_texts.h"
#include "res/resource.h"

// Static state of the Options dialog. WM_INITDIALOG stores its creation parameter here (the
// address of OptionValues, as ShowOptions passes it); OK ends the dialog with it, so the reader
// receives the address of the values just stored.
static LPARAM remembered_creation_parameter;

// The options go to and from their controls in the order of their fields.
static void StateToControls(HWND dialog) {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    PrepareControls(dialog, OptionOfField(field));
    ValueToControls(dialog, OptionOfField(field), option_state.values[field - 1]);
  }
}

static void ControlsToState(HWND dialog) {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    ControlsToValue(dialog, OptionOfField(field), &option_state.values[field - 1]);
  }
}

static INT_PTR OnInitDialog(HWND dialog, LPARAM creation_parameter) {
  ParseOptionValues();
  LocalizeDialog(dialog, OptionsDialogTexts, PluginDialogLanguage());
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
