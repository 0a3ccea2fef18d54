// The main window: its procedure hands each message to a named handler; the handlers load the
// plug-in, open documents through it and run its commands.
#include "kit/reader_app/reader_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "kit/reader/stand_in_reader.h"
#include "kit/reader_app/documents.h"
#include "kit/reader_app/language_menu.h"
#include "kit/reader_app/plugin_copy.h"
#include "kit/reader_app/plugin_guard.h"
#include "kit/reader_app/plugin_menu.h"
#include "kit/reader_app/reader_app_res.h"

namespace {

const char kWindowClass[] = "StandInReaderWindow";
const char kTitle[] = "Stand-in reader";

// The status bar's parts: the document, and what the last command did.
enum StatusPart { kDocumentPart = 0, kActionPart = 1 };

struct TabWidthItem {
  UINT command;
  uint32_t width;
};
const TabWidthItem kTabWidths[] = {
    {IDM_TAB_WIDTH_1, 1}, {IDM_TAB_WIDTH_2, 2}, {IDM_TAB_WIDTH_4, 4}, {IDM_TAB_WIDTH_8, 8}};
// The status bar gives the document's line most of its width.
const int kActionPartWidth = 220;
const UINT kMaxTypedTabWidth = 99;

// Everything one window holds, made with the window and deleted with it.
struct ReaderWindow {
  ReaderWindow(HWND w, const ReaderStart& s) : window(w), start(s) {}
  ~ReaderWindow() {
    UnloadPluginCopy(&reader, &plugin_copy);
    if (view_font != NULL) DeleteObject(view_font);
  }
  ReaderWindow(const ReaderWindow&) = delete;
  ReaderWindow& operator=(const ReaderWindow&) = delete;
  HWND window;
  HWND view = NULL;
  HFONT view_font = NULL;  // fixed-pitch, with the letters of every code page the view shows
  HWND status = NULL;
  ReaderStart start;
  StandInReader reader;  // the plug-in, and the reader's half of its descriptor
  std::string plugin_path;
  PluginCopy plugin_copy;    // the copy of the DLL that is loaded
  std::string broken;        // how the plug-in failed in a call; it gets no more calls then
  HMENU plugin_menu = NULL;  // the plug-in's popup in the menu bar, when one is loaded
  std::string document_path;
  std::string document;  // the bytes, kept so that a new tab width converts them again
  uint32_t tab_width = kDefaultTabWidth;
  KnownPositions positions;
  std::vector<size_t> view_breaks;     // where the view broke a line too long to draw
  std::vector<std::string> languages;  // the Language menu's files, by name
};

ReaderWindow* StateOf(HWND window) {
  return reinterpret_cast<ReaderWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A plug-in that is loaded and has not failed.
bool HasPlugin(const ReaderWindow& r) { return r.reader.descriptor() != NULL && r.broken.empty(); }

// A real message box, also under the tests: they read and end it from inside its modal loop, as
// they do the plug-in's dialogs.
void ShowMessage(const ReaderWindow& r, const std::string& text, UINT icon) {
  MessageBoxA(r.window, text.c_str(), kTitle, MB_OK | icon);
}

void SetStatus(const ReaderWindow& r, StatusPart part, const std::string& text) {
  SendMessageA(r.status, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

void UpdateCaption(const ReaderWindow& r) {
  std::string caption = kTitle;
  if (r.reader.descriptor() != NULL) caption += " - " + FileNameOf(r.plugin_path);
  if (!r.broken.empty()) caption += " (broken)";
  if (!r.document_path.empty()) caption += " - " + FileNameOf(r.document_path);
  SetWindowTextA(r.window, caption.c_str());
}

// The popup of the menu bar that holds `command`, and its position.
HMENU SubMenuWith(HMENU bar, UINT command, int* position) {
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU sub = GetSubMenu(bar, i);
    if (sub != NULL && GetMenuState(sub, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
      *position = i;
      return sub;
    }
  }
  return NULL;
}

void RebuildPluginMenu(ReaderWindow& r);

// The plug-in failed in a call: it gets no more calls until it is loaded again.
void MarkBroken(ReaderWindow& r, const std::string& failure) {
  r.broken = failure;
  RebuildPluginMenu(r);
  UpdateCaption(r);
  SetStatus(r, kActionPart, "plug-in broken");
  ShowMessage(r,
              "The plug-in failed: " + failure +
                  ".\r\n\r\nIt is marked broken and gets no more calls. Reload it (F5) to try "
                  "it again.",
              MB_ICONERROR);
}

// Runs `call` into the plug-in as `callback`; false, with the plug-in marked broken, when it
// failed.
template <typename Call>
bool Guarded(ReaderWindow& r, const char* callback, const Call& call) {
  std::string failure;
  if (CallPlugin(r.window, callback, call, &failure)) return true;
  MarkBroken(r, failure);
  return false;
}

// The plug-in's menu goes right before Help, in the current language of the reader's half.
void RebuildPluginMenu(ReaderWindow& r) {
  HMENU bar = GetMenu(r.window);
  for (int i = 0; r.plugin_menu != NULL && i < GetMenuItemCount(bar); ++i) {
    if (GetSubMenu(bar, i) == r.plugin_menu) DeleteMenu(bar, i, MF_BYPOSITION);
  }
  r.plugin_menu = NULL;
  int help = 0;
  if (HasPlugin(r) && SubMenuWith(bar, IDM_ABOUT_PLUGIN, &help) != NULL) {
    std::string caption;
    HMENU menu = NULL;
    if (!Guarded(r, "get_text", [&] {
          menu = MakePluginMenu(*r.reader.descriptor(), r.reader.use_language_file, &caption);
        })) {
      if (menu != NULL) DestroyMenu(menu);
      return;
    }
    r.plugin_menu = menu;
    InsertMenuA(bar, help, MF_BYPOSITION | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(r.plugin_menu), caption.c_str());
  }
  DrawMenuBar(r.window);
}

// The longest line the view shows as one. The system's edit control faults in its drawing code
// on a line of 64 Mi characters (seen under Wine; one of 32 Mi it still drew, in 20 s), so a longer
// line is shown broken at this length, each break the view's own.
const size_t kLongestViewLine = 1u << 20;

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

// The view's place of the text's `position`: behind it by each break the view made before it.
DWORD ViewPosition(const std::vector<size_t>& breaks, uint32_t position) {
  size_t before = 0;
  while (before < breaks.size() && breaks[before] <= position) ++before;
  return static_cast<DWORD>(position + 2 * before);
}

void ConvertAndShow(ReaderWindow& r) {
  ShownDocument shown = ConvertDocument(r.window, &r.reader, r.document, r.tab_width, r.positions);
  if (!shown.failure.empty()) {
    SetWindowTextA(r.view, "");
    r.view_breaks.clear();
    SetStatus(r, kDocumentPart, FileNameOf(r.document_path) + ": the plug-in failed");
    return MarkBroken(r, shown.failure);
  }
  r.positions = shown.positions;
  r.view_breaks = ShowText(r.view, shown.conversion.text, shown.text_code);
  SetStatus(r, kDocumentPart, DocumentStatus(FileNameOf(r.document_path), shown));
}

// A plug-in that does not load leaves the one before it in place: that one is loaded again. With
// none to go back to, Reload tries the new one again, as after an author's failed build.
void LoadPlugin(ReaderWindow& r, const std::string& path) {
  char full_path[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full_path, NULL);
  const std::string wanted = length > 0 && length < MAX_PATH ? full_path : path;
  const std::string previous = r.plugin_path;
  std::string error, ignored;
  r.plugin_path = wanted;
  r.broken.clear();  // a plug-in loaded afresh starts clean
  if (!LoadPluginCopy(r.window, &r.reader, wanted, &r.plugin_copy, &error) && !previous.empty() &&
      previous != wanted &&
      LoadPluginCopy(r.window, &r.reader, previous, &r.plugin_copy, &ignored)) {
    r.plugin_path = previous;
  }
  r.positions = KnownPositions();  // a freshly loaded plug-in has converted nothing yet
  RebuildPluginMenu(r);
  if (HasPlugin(r) && !r.document_path.empty()) ConvertAndShow(r);
  UpdateCaption(r);
  if (!error.empty()) ShowMessage(r, error, MB_ICONERROR);
}

// A document that cannot be read leaves the one shown before in place.
void OpenDocument(ReaderWindow& r, const std::string& path) {
  if (!r.broken.empty()) {
    ShowMessage(r, "The plug-in is marked broken: " + r.broken + ".\r\n\r\nReload it (F5) first.",
                MB_ICONINFORMATION);
    return;
  }
  if (!HasPlugin(r)) {
    ShowMessage(r, "Load a plug-in first: it converts the document.", MB_ICONINFORMATION);
    return;
  }
  std::string bytes, error;
  if (!ReadDocumentFile(path, &bytes, &error)) {
    ShowMessage(r, error, MB_ICONERROR);
    return;
  }
  r.document_path = path;
  r.document.swap(bytes);
  r.reader.text_code = -1;  // each new document has its code detected afresh
  ConvertAndShow(r);
  UpdateCaption(r);
}

// The common file dialog; false when the user cancels.
bool AskForFile(const ReaderWindow& r, const std::string& filter, std::string* path) {
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = r.window;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return false;
  *path = file;
  return true;
}

void OnLoadPluginCommand(ReaderWindow& r) {
  std::string path;
  static const char kFilter[] = "Plug-ins (*.dll)\0*.dll\0All files (*.*)\0*.*\0";
  if (AskForFile(r, std::string(kFilter, sizeof(kFilter)), &path)) LoadPlugin(r, path);
}

void OnReloadPluginCommand(ReaderWindow& r) {
  if (r.plugin_path.empty()) {
    ShowMessage(r, "No plug-in is loaded.", MB_ICONINFORMATION);
    return;
  }
  LoadPlugin(r, r.plugin_path);
}

// Filtered by the plug-in's file type text and its mask, then every file.
void OnOpenDocumentCommand(ReaderWindow& r) {
  std::string filter;
  std::string mask, file_type;
  if (HasPlugin(r) && Guarded(r, "get_text", [&] {
        if (r.reader.descriptor()->file_mask == NULL) return;
        mask = r.reader.descriptor()->file_mask;
        file_type = PluginText(*r.reader.descriptor(), r.reader.use_language_file, kTextFileType);
      })) {
    if (!mask.empty()) filter = file_type + " (" + mask + ")" + '\0' + mask + '\0';
  }
  filter += std::string("All files (*.*)") + '\0' + "*.*" + '\0';
  std::string path;
  if (AskForFile(r, filter, &path)) OpenDocument(r, path);
}

void OnTabWidthChosen(ReaderWindow& r, uint32_t width) {
  r.tab_width = width;
  HMENU bar = GetMenu(r.window);
  bool listed = false;
  for (const TabWidthItem& item : kTabWidths) {
    listed = listed || item.width == width;
    CheckMenuItem(bar, item.command, item.width == width ? MF_CHECKED : MF_UNCHECKED);
  }
  CheckMenuItem(bar, IDM_TAB_WIDTH_OTHER, listed ? MF_UNCHECKED : MF_CHECKED);
  SetStatus(r, kActionPart, "tab width " + std::to_string(width));
  if (HasPlugin(r) && !r.document_path.empty()) ConvertAndShow(r);
}

INT_PTR OnTabWidthInit(HWND dialog, LPARAM width) {
  SetWindowLongPtrA(dialog, DWLP_USER, width);
  SendDlgItemMessageA(dialog, IDC_TAB_WIDTH_EDIT, EM_LIMITTEXT, 2, 0);
  SetDlgItemInt(dialog, IDC_TAB_WIDTH_EDIT, *reinterpret_cast<uint32_t*>(width), FALSE);
  return TRUE;
}

INT_PTR OnTabWidthOk(HWND dialog) {
  BOOL number = FALSE;
  UINT width = GetDlgItemInt(dialog, IDC_TAB_WIDTH_EDIT, &number, FALSE);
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

void OnTabWidthOtherCommand(ReaderWindow& r) {
  uint32_t width = r.tab_width;
  if (DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TAB_WIDTH), r.window,
                      TabWidthDialogProc, reinterpret_cast<LPARAM>(&width)) == IDOK) {
    OnTabWidthChosen(r, width);
  }
}

// -1 is the built-in language: the switch is off and the plug-in answers from its string table.
void OnLanguageChosen(ReaderWindow& r, int index) {
  r.reader.language_name = index < 0 ? "English" : r.languages[index];
  r.reader.use_language_file = index < 0 ? 0 : 1;
  if (HasPlugin(r)) r.reader.FillReaderHalf();  // the name's text may have moved
  HMENU bar = GetMenu(r.window);
  const UINT chosen = index < 0 ? IDM_LANGUAGE_BUILT_IN : IDM_LANGUAGE_FIRST + index;
  CheckMenuRadioItem(bar, IDM_LANGUAGE_BUILT_IN, IDM_LANGUAGE_BUILT_IN, chosen, MF_BYCOMMAND);
  CheckMenuRadioItem(bar, IDM_LANGUAGE_FIRST, IDM_LANGUAGE_LAST, chosen, MF_BYCOMMAND);
  RebuildPluginMenu(r);
  SetStatus(r, kActionPart, "language " + r.reader.language_name);
}

// A command that answers kGoToChosen (the Go-to dialog's OK) has put a reading position into
// goto_position.
void OnPluginCommand(ReaderWindow& r, const PluginCommand& command) {
  const std::string callback = "the handler of command " + std::to_string(command.command_id);
  int32_t result = 0;
  if (!Guarded(r, callback.c_str(), [&] { result = command.handler(r.window); })) return;
  std::string done =
      "command " + std::to_string(command.command_id) + ": result " + std::to_string(result);
  if (result == kGoToChosen) {
    const uint32_t position = r.reader.descriptor()->goto_position;
    const DWORD at = ViewPosition(r.view_breaks, position);
    SendMessageA(r.view, EM_SETSEL, at, at);
    SendMessageA(r.view, EM_SCROLLCARET, 0, 0);
    SetFocus(r.view);
    done += ", goto_position " + std::to_string(position);
  }
  SetStatus(r, kActionPart, done);
}

// The dialog answers the address of the option values when it has stored new ones.
void OnPluginOptionsCommand(ReaderWindow& r) {
  PluginDescriptor& d = *r.reader.descriptor();
  int32_t result = 0;
  if (!Guarded(r, "show_options", [&] { result = d.show_options(r.window); })) return;
  std::string stored;
  if (result != 0 && result == static_cast<int32_t>(reinterpret_cast<intptr_t>(d.option_values))) {
    // The names and values lie in the plug-in's memory, which may not be readable.
    if (!Guarded(r, "the option values", [&] { stored = OptionValuesText(d); })) return;
    SetStatus(r, kActionPart, "options stored: " + stored);
  } else {
    SetStatus(r, kActionPart, "options: result " + std::to_string(result) + ", nothing stored");
  }
}

std::string FileVersionOf(const std::string& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  std::vector<char> info(size);
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT fixed_size = 0;
  if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, info.data()) ||
      !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size) ||
      fixed_size < sizeof(*fixed)) {
    return "none";
  }
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

void OnAboutPluginCommand(ReaderWindow& r) {
  if (!HasPlugin(r)) {
    ShowMessage(r, r.broken.empty() ? "No plug-in is loaded." : "The plug-in is marked broken.",
                MB_ICONINFORMATION);
    return;
  }
  const PluginDescriptor& d = *r.reader.descriptor();
  const int32_t language = r.reader.use_language_file;
  std::string title, description;
  if (!Guarded(r, "get_text", [&] {
        title = PluginText(d, language, kTextTitle);
        description = PluginText(d, language, kTextDescription);
      })) {
    return;
  }
  ShowMessage(r,
              title + "\r\n\r\n" + description + "\r\n\r\n" + r.plugin_path + "\r\nFile version " +
                  FileVersionOf(r.plugin_path),
              MB_ICONINFORMATION);
}

void OnCommand(ReaderWindow& r, UINT command) {
  for (const TabWidthItem& item : kTabWidths) {
    if (command == item.command) return OnTabWidthChosen(r, item.width);
  }
  if (command >= IDM_LANGUAGE_FIRST && command < IDM_LANGUAGE_FIRST + r.languages.size()) {
    return OnLanguageChosen(r, static_cast<int>(command - IDM_LANGUAGE_FIRST));
  }
  const PluginCommand* plugin_command =
      HasPlugin(r) ? PluginCommandOf(*r.reader.descriptor(), command) : NULL;
  if (plugin_command != NULL) return OnPluginCommand(r, *plugin_command);
  switch (command) {
    case IDM_LOAD_PLUGIN:
      return OnLoadPluginCommand(r);
    case IDM_RELOAD_PLUGIN:
      return OnReloadPluginCommand(r);
    case IDM_OPEN_DOCUMENT:
      return OnOpenDocumentCommand(r);
    case IDM_EXIT:
      DestroyWindow(r.window);
      return;
    case IDM_TAB_WIDTH_OTHER:
      return OnTabWidthOtherCommand(r);
    case IDM_LANGUAGE_BUILT_IN:
      return OnLanguageChosen(r, -1);
    case IDM_PLUGIN_OPTIONS:
      if (HasPlugin(r)) OnPluginOptionsCommand(r);
      return;
    case IDM_ABOUT_PLUGIN:
      return OnAboutPluginCommand(r);
    default:
      return;
  }
}

void OnDropFiles(ReaderWindow& r, HDROP drop) {
  char path[MAX_PATH] = "";
  UINT length = DragQueryFileA(drop, 0, path, MAX_PATH);
  DragFinish(drop);
  if (length > 0) OpenDocument(r, path);
}

// Without the plug-in the document cannot be opened: the one message about the plug-in says why.
void OnLoadStartFiles(ReaderWindow& r) {
  if (!r.start.plugin_path.empty()) LoadPlugin(r, r.start.plugin_path);
  if (!r.start.document_path.empty() && HasPlugin(r)) OpenDocument(r, r.start.document_path);
}

// The view is an edit control: read-only, scrolling both ways, in a fixed-pitch font, with no
// limit on the text's length.
LRESULT OnCreate(ReaderWindow& r) {
  const HINSTANCE instance = GetModuleHandleA(NULL);
  r.view = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                               ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                           0, 0, 0, 0, r.window, reinterpret_cast<HMENU>(IDC_VIEW), instance, NULL);
  r.status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                             0, 0, r.window, reinterpret_cast<HMENU>(IDC_STATUS), instance, NULL);
  if (r.view == NULL || r.status == NULL) return -1;
  r.view_font =
      CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  HGDIOBJ font = r.view_font != NULL ? r.view_font : GetStockObject(ANSI_FIXED_FONT);
  SendMessageA(r.view, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessageA(r.view, EM_SETLIMITTEXT, 0, 0);
  InstallPluginGuard(r.start.hang_seconds);
  RemoveStaleCopies();
  r.reader.language_dir = r.start.language_dir;
  r.languages = ListLanguages(r.start.language_dir);
  const size_t kMaxLanguages = IDM_LANGUAGE_LAST - IDM_LANGUAGE_FIRST + 1;
  if (r.languages.size() > kMaxLanguages) r.languages.resize(kMaxLanguages);
  int position = 0;
  HMENU languages = SubMenuWith(GetMenu(r.window), IDM_LANGUAGE_BUILT_IN, &position);
  for (size_t i = 0; i < r.languages.size(); ++i) {
    AppendMenuA(languages, MF_STRING, IDM_LANGUAGE_FIRST + i, r.languages[i].c_str());
  }
  CheckMenuRadioItem(languages, IDM_LANGUAGE_BUILT_IN, IDM_LANGUAGE_BUILT_IN, IDM_LANGUAGE_BUILT_IN,
                     MF_BYCOMMAND);
  CheckMenuItem(GetMenu(r.window), IDM_TAB_WIDTH_4, MF_CHECKED);
  SetStatus(r, kDocumentPart, "no document");
  DragAcceptFiles(r.window, TRUE);
  PostMessageA(r.window, kLoadStartFilesMessage, 0, 0);
  return 0;
}

// A read-only edit control asks for the colours of a static one; the view keeps a page's.
LRESULT OnControlColor(const ReaderWindow& r, HDC dc, HWND control) {
  if (control != r.view)
    return DefWindowProcA(r.window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

void OnSize(const ReaderWindow& r, int width, int height) {
  SendMessageA(r.status, WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(r.status, &status);
  const int status_height = status.bottom - status.top;
  int parts[] = {width > kActionPartWidth ? width - kActionPartWidth : width, -1};
  SendMessageA(r.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  MoveWindow(r.view, 0, 0, width, height > status_height ? height - status_height : 0, TRUE);
}

LRESULT CALLBACK ReaderWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(new ReaderWindow(
                          window, *static_cast<const ReaderStart*>(create->lpCreateParams))));
  }
  ReaderWindow* r = StateOf(window);
  if (r == NULL) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_CREATE:
      return OnCreate(*r);
    case WM_SIZE:
      OnSize(*r, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColor(*r, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_SETFOCUS:
      SetFocus(r->view);
      return 0;
    case WM_COMMAND:
      OnCommand(*r, LOWORD(wparam));
      return 0;
    case WM_DROPFILES:
      OnDropFiles(*r, reinterpret_cast<HDROP>(wparam));
      return 0;
    case kLoadStartFilesMessage:
      OnLoadStartFiles(*r);
      return 0;
    case WM_DESTROY:
      if (r->start.quit_when_closed) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete r;
      return DefWindowProcA(window, message, wparam, lparam);
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

HWND CreateReaderWindow(const ReaderStart& start) {
  const HINSTANCE instance = GetModuleHandleA(NULL);
  WNDCLASSA window_class = {};
  if (!GetClassInfoA(instance, kWindowClass, &window_class)) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    window_class.lpfnWndProc = ReaderWindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
    window_class.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kWindowClass;
    if (RegisterClassA(&window_class) == 0) return NULL;
  }
  HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
  HWND window =
      CreateWindowExA(WS_EX_ACCEPTFILES, kWindowClass, kTitle, WS_OVERLAPPEDWINDOW, 40, 40, 860,
                      380, NULL, menu, instance, const_cast<ReaderStart*>(&start));
  if (window == NULL) {
    DestroyMenu(menu);
    return NULL;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

HACCEL LoadReaderAccelerators() {
  return LoadAcceleratorsA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_ACCELERATORS));
}
