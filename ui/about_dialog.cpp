// The About command: a box with the plug-in's title and an OK button.
#include "ui/about_dialog.h"

#include "lang/localize_dialog.h"
#include "lang/modal_dialog.h"
#include "res/resource.h"

static INT_PTR OnAboutInitDialog(HWND dialog) {
  LocalizeDialog(dialog, AboutDialogTexts, PluginDialogLanguage());
  return TRUE;  // the focus goes to the OK button, the only tab stop
}

// OK, and the Escape key or the close box (command 2) although the dialog has no Cancel button.
static INT_PTR OnAboutCommand(HWND dialog, WPARAM command) {
  if (command != IDOK && command != IDCANCEL) return FALSE;
  return EndModalDialog(dialog, 0);
}

static INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnAboutInitDialog(dialog);
    case WM_COMMAND:
      return OnAboutCommand(dialog, wparam);
    default:
      return FALSE;
  }
}

int32_t WINAPI ShowAbout(HWND parent) {
  return RunModalDialog(IDD_ABOUT, parent, AboutDialogProc, 0);
}
