// The Go-to command: its handler, and the texts its dialog takes when it opens.
#ifndef UI_GOTO_DIALOG_H
#define UI_GOTO_DIALOG_H

#include <stdint.h>
#include <windows.h>

#include "lang/dialog_text_tables.h"
#include "res/resource.h"

// The Go-to box; kGoToChosen after OK (the chosen position is then in goto_position), 0 after
// Cancel.
int32_t WINAPI ShowGoTo(HWND parent);

// One pair per line. Cancel comes first here: the order of a table need not follow the template's.
// clang-format off
inline constexpr int32_t GoToDialogTexts[] = {
    -1,              IDS_GOTO_CAPTION,
    kCancelButton,   IDS_CANCEL,
    IDC_GOTO_GROUP,  IDS_GOTO_GROUP,
    IDC_GOTO_BEGIN,  IDS_GOTO_BEGIN,
    IDC_GOTO_MIDDLE, IDS_GOTO_MIDDLE,
    IDC_GOTO_END,    IDS_GOTO_END,
    0,
};
// clang-format on

#endif
