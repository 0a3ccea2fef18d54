// The dialog procedure of the test plug-ins' dialogs, as short as a converter's: WM_INITDIALOG
// goes to the dialog's own OnInit, OK to its OnOk, and Cancel ends the dialog with 0.
#ifndef KIT_TESTS_SUPPORT_TEST_PLUGIN_DIALOGS_H
#define KIT_TESTS_SUPPORT_TEST_PLUGIN_DIALOGS_H

#include <windows.h>

template <INT_PTR (*OnInit)(HWND dialog, LPARAM parameter), INT_PTR (*OnOk)(HWND dialog)>
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) return OnInit(dialog, lparam);
  if (message != WM_COMMAND) return FALSE;
  if (wparam == IDOK) return OnOk(dialog);
  if (wparam != IDCANCEL) return FALSE;
  EndDialog(dialog, 0);
  return TRUE;
}

// OK of a dialog that only shows something: it ends as Cancel does.
inline INT_PTR EndWithNothing(HWND dialog) {
  EndDialog(dialog, 0);
  return TRUE;
}

#endif
