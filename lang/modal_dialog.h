// What the plug-in's three dialogs share: running a template modally, ending it, and where their
// texts come from.
#ifndef LANG_MODAL_DIALOG_H
#define LANG_MODAL_DIALOG_H

#include <stdint.h>
#include <windows.h>

#include "lang/localize_dialog.h"

// Runs the dialog template `template_id` of the plug-in's module, owned by `parent`, and gives
// what DialogBoxParamA gives: the dialog's result, or its failure value (-1 or 0) unchanged.
int32_t RunModalDialog(int template_id, HWND parent, DLGPROC procedure, LPARAM parameter);

// The source of the dialogs' texts, for LocalizeDialog: the module's string table and the reader's
// language settings as the descriptor holds them now.
DialogLanguage PluginDialogLanguage();

// Ends `dialog` with `result`; gives TRUE, the answer of a procedure that handled the message.
INT_PTR EndModalDialog(HWND dialog, INT_PTR result);

#endif
