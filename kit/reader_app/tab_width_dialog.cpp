// The tab width dialog: the width typed in, kept only when it is a number the reader takes.
#include "kit/reader_app/tab_width_dialog.h"

#include "kit/reader_app/reader_app_res.h"

namespace {

// Carries the address of the caller's width through the modal dialog: WM_INITDIALOG keeps it in
// DWLP_USER and shows the value, and OK writes the typed number back through it. Cancel leaves the
// width as it was.
INT_PTR OnTabWidthInit(HWND dialog, LPARAM width) {
  SetWindowLongPtrA(dialog, DWLP_USER, width);
  // Two digits are enough for kMaxTypedTabWidth, 99.
  SendDlgItemMessageA(dialog, IDC_TAB_WIDTH_EDIT, EM_LIMITTEXT, 2, 0);
  SetDlgItemInt(dialog, IDC_TAB_WIDTH_EDIT, *reinterpret_cast<uint32_t*>(width), FALSE);
  return TRUE;
}

INT_PTR OnTabWidthOk(HWND dialog) {
  BOOL number = FALSE;
  UINT width = GetDlgItemInt(dialog, IDC_TAB_WIDTH_EDIT, &number, FALSE);
  // An empty field leaves `number` FALSE and is refused; 0 is accepted.
  if (!number || width > kMaxTypedTabWidth) return TRUE;  // the dialog stays open
  *reinterpret_cast<uint32_t*>(GetWindowLongPtrA(dialog, DWLP_USER)) = width;
  EndDialog(dialog, IDOK);
  return TRUE;
}

INT_PTR CALLBACK TabWidthDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnTabWidthInit(dialog, lparam);
    case WM_COMMAND:
      if (wparam == IDOK) return OnTabWidthOk(dialog);
      if (wparam == IDCANCEL) return EndDialog(dialog, IDCANCEL);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

bool AskTabWidth(HWND owner, uint32_t* width) {
  // DialogBoxParamA gives -1 when the dialog cannot be made, which counts as a cancel here.
  return DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TAB_WIDTH), owner,
                         TabWidthDialogProc, reinterpret_cast<LPARAM>(width)) == IDOK;
}
