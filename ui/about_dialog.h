// The About command: its handler, and the texts its dialog takes when it opens.
#ifndef UI_ABOUT_DIALOG_H
#define UI_ABOUT_DIALOG_H

#include <stdint.h>
#include <windows.h>

#include "res/resource.h"

// The About box; 0 once it has ended.
int32_t WINAPI ShowAbout(HWND parent);

// One pair per line.
// clang-format off
inline constexpr int32_t AboutDialogTexts[] = {
    -1,             IDS_ABOUT_CAPTION,
    IDC_ABOUT_TEXT, IDS_PLUGIN_TITLE,
    0,
};
// clang-format on

#endif
