// The reader window's view of the converted text: a read-only Unicode edit control in a
// fixed-pitch font, which shows the text in the code page that its text code names, each NUL as a
// blank, and a line too long for the control to draw broken where the view breaks it.
#ifndef KIT_READER_APP_TEXT_VIEW_H
#define KIT_READER_APP_TEXT_VIEW_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

// The view, a child of `parent` with the identifier `id`, scrolling both ways, with no limit on
// the text's length; its font goes to `*font`, for the caller to delete with the view (NULL when
// none could be made: the view then has the system's fixed font). NULL when the view cannot be
// made.
HWND CreateTextView(HWND parent, int id, HFONT* font);

// Shows `text` in `view`, and gives the places of the text before which the view broke a line too
// long to draw.
std::vector<size_t> ShowText(HWND view, const std::string& text, int32_t text_code);

// The view's place of the text's `position`: behind it by each break the view made before it.
DWORD ViewPosition(const std::vector<size_t>& breaks, uint32_t position);

#endif
