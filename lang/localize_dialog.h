// Putting a dialog's caption and labels on it in the reader's language.
#ifndef MTFFCONV_LANG_LOCALIZE_DIALOG_H
#define MTFFCONV_LANG_LOCALIZE_DIALOG_H

#include <stdint.h>
#include <windows.h>

// Sets the caption and the listed controls of `dialog`, which is handling WM_INITDIALOG, from
// `table` (a DialogTextTable): each text from the matching language file when the reader's
// language switch is on, from the string table otherwise.
void LocalizeDialog(HWND dialog, const int32_t* table);

#endif
