// The text view: the text converted to UTF-16 from its code page, shown whole by its length.
#include "kit/reader_app/text_view.h"

namespace {

// The longest line the view shows as one. The system's edit control faults in its drawing code
// on a line of 64 Mi characters (seen under Wine; one of 32 Mi it still drew, in 20 s), so a longer
// line is shown broken at this length, each break the view's own.
const size_t kLongestViewLine = 1u << 20;

}  // namespace

HWND CreateTextView(HWND parent, int id, HFONT* font) {
  HWND view = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                  ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleA(NULL), NULL);
  if (view == NULL) return NULL;
  *font =
      CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  HGDIOBJ shown = *font != NULL ? *font : GetStockObject(ANSI_FIXED_FONT);
  SendMessageA(view, WM_SETFONT, reinterpret_cast<WPARAM>(shown), 0);
  SendMessageA(view, EM_SETLIMITTEXT, 0, 0);
  return view;
}

// The view shows the text in the code page that its text code names (the stand-in reader's codes
// are code page numbers), whatever the system's own code page is; a code that names none gives the
// system's. The view is a Unicode control, so the letters reach it as they were read. It shows the
// text by its length: an edit control would end it at its first NUL, so each NUL is shown as a
// blank, as a reader shows it, and every character behind it keeps its place. Gives the places of
// the text before which the view broke a line too long to draw.
std::vector<size_t> ShowText(HWND view, const std::string& text, int32_t text_code) {
  const UINT code_page =
      text_code > 0 && IsValidCodePage(static_cast<UINT>(text_code)) ? text_code : CP_ACP;
  const int size = static_cast<int>(text.size());
  std::wstring wide(MultiByteToWideChar(code_page, 0, text.data(), size, NULL, 0), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, &wide[0], static_cast<int>(wide.size()));
  for (wchar_t& c : wide) {
    if (c == L'\0') c = L' ';
  }
  std::vector<size_t> breaks;
  size_t line = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (line == kLongestViewLine) {
      breaks.push_back(i);
      line = 0;
    }
    line = wide[i] == L'\n' || wide[i] == L'\r' ? 0 : line + 1;
  }
  if (breaks.empty()) {
    SetWindowTextW(view, wide.c_str());
    return breaks;
  }
  std::wstring shown;
  shown.reserve(wide.size() + 2 * breaks.size());
  size_t from = 0;
  for (size_t at : breaks) {
    shown.append(wide, from, at - from);
    shown += L"\r\n";
    from = at;
  }
  shown.append(wide, from, std::wstring::npos);
  SetWindowTextW(view, shown.c_str());
  return breaks;
}

DWORD ViewPosition(const std::vector<size_t>& breaks, uint32_t position) {
  size_t before = 0;
  while (before < breaks.size() && breaks[before] <= position) ++before;
  return static_cast<DWORD>(position + 2 * before);
}
