// The To-the-end command: one question, and on OK the end of the last converted text.
#include "ui/to_end_dialog.h"

#include "convert/converter.h"
#include "kit/contract/entry_state.h"
#include "lang/localize_dialog.h"
#include "lang/modal_dialog.h"

// The position is in the descriptor before the dialog ends, as the Go-to command leaves it.
static INT_PTR OnToEndOk(HWND dialog) {
  plugin_descriptor.goto_position = text_positions.text_end;
  return EndModalDialog(dialog, kGoToChosen);
}

static INT_PTR CALLBACK ToEndDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      LocalizeDialog(dialog, ToEndDialogTexts, PluginDialogLanguage());
      return TRUE;
    case WM_COMMAND:  // OK; Escape and the close box (command 2) choose nothing
      if (wparam == IDOK) return OnToEndOk(dialog);
      return wparam == IDCANCEL ? EndModalDialog(dialog, 0) : FALSE;
    default:
      return FALSE;
  }
}

int32_t WINAPI ShowToEnd(HWND parent) {
  return RunModalDialog(IDD_TO_END, parent, ToEndDialogProc, 0);
}
