// The reader's dialog for a tab width of the user's own (View > Tab width > Other).
#ifndef KIT_READER_APP_TAB_WIDTH_DIALOG_H
#define KIT_READER_APP_TAB_WIDTH_DIALOG_H

#include <stdint.h>
#include <windows.h>

// The widest tab the user may type.
const UINT kMaxTypedTabWidth = 99;

// Asks for a tab width from 0 to kMaxTypedTabWidth, `*width` shown first; true, with the new width
// in `*width`, after OK. The template is the program's own (IDD_TAB_WIDTH).
bool AskTabWidth(HWND owner, uint32_t* width);

#endif
