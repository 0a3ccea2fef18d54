// The To-the-end command: its handler, and the texts its dialog takes when it opens.
#ifndef UI_TO_END_DIALOG_H
#define UI_TO_END_DIALOG_H

#include <stdint.h>
#include <windows.h>

#include "res/resource.h"

// The To-the-end box; kGoToChosen after OK (goto_position is then the end of the last converted
// text), 0 after Escape.
int32_t WINAPI ShowToEnd(HWND parent);

// clang-format off
inline constexpr int32_t ToEndDialogTexts[] = {
    -1,              IDS_TO_END_CAPTION,
    IDC_TO_END_TEXT, IDS_TO_END_TEXT,
    0,
};
// clang-format on

#endif
