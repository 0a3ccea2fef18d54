// The Go-to command: a choice of the beginning, the middle or the end of the last converted text.
#include "ui/goto_dialog.h"

#include "kit/contract/entry_state.h"
#include "convert/converter.h"
#include "lang/localize_dialog.h"
#include "lang/modal_dialog.h"
#include "res/resource.h"

// Every opening starts on the beginning, whatever was chosen the time before.
static INT_PTR OnGoToInitDialog(HWND dialog) {
  LocalizeDialog(dialog, GoToDialogTexts, PluginDialogLanguage());
  CheckDlgButton(dialog, IDC_GOTO_BEGIN, BST_CHECKED);
  return TRUE;  // the focus goes to "Go to text begin", the first tab stop
}

// The positions are those of the last conversion at the moment OK is pressed. The end is the
// choice whenever neither of the first two buttons is checked.
static uint32_t ChosenPosition(HWND dialog) {
  if (IsDlgButtonChecked(dialog, IDC_GOTO_BEGIN) == BST_CHECKED) return 0;
  if (IsDlgButtonChecked(dialog, IDC_GOTO_MIDDLE) == BST_CHECKED) return text_positions.text_middle;
  return text_positions.text_end;
}

// The position is in the descriptor before the dialog ends, so the reader finds it there as soon
// as ShowGoTo returns.
static INT_PTR OnGoToOk(HWND dialog) {
  plugin_descriptor.goto_position = ChosenPosition(dialog);
  return EndModalDialog(dialog, kGoToChosen);
}

// The whole WPARAM is compared, so a command with a notification code is not ours.
static INT_PTR OnGoToCommand(HWND dialog, WPARAM command) {
  switch (command) {
    case IDOK:
      return OnGoToOk(dialog);
    case IDCANCEL:
      return EndModalDialog(dialog, 0);  // goto_position keeps its value
    default:
      return FALSE;
  }
}

static INT_PTR CALLBACK GoToDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnGoToInitDialog(dialog);
    case WM_COMMAND:
      return OnGoToCommand(dialog, wparam);
    default:
      return FALSE;
  }
}

int32_t WINAPI ShowGoTo(HWND parent) { return RunModalDialog(IDD_GOTO, parent, GoToDialogProc, 0); }
