// The main window: its procedure hands each message to a named handler; the handlers of the menu's
// commands ask the session (reader_session.h) to load the plug-in, open documents through it and
// run its commands.
#include "kit/reader_app/reader_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include "kit/reader_app/language_menu.h"
#include "kit/reader_app/plugin_menu.h"
#include "kit/reader_app/reader_app_res.h"
#include "kit/reader_app/reader_session.h"
#include "kit/reader_app/tab_width_dialog.h"
#include "kit/reader_app/text_view.h"

namespace {

// Turns window messages into work on one ReaderWindow, which WM_NCCREATE makes and WM_NCDESTROY
// deletes; in between the procedure finds it through GWLP_USERDATA. OnCreate builds the child
// controls and posts kLoadStartFilesMessage, so the files named at the start load after creation.
// Menu choices go through OnCommand, which tries the tab widths, the languages, the plug-in's
// commands and then the reader's fixed ones. Handlers run plug-in code inside Guarded, which marks
// the plug-in broken when it fails.
const char kWindowClass[] = "StandInReaderWindow";

struct TabWidthItem {
  UINT command;
  uint32_t width;
};
// Read both ways: OnCommand finds the width of a command here, and OnTabWidthChosen finds the item
// to check for a width.
const TabWidthItem kTabWidths[] = {
    {IDM_TAB_WIDTH_1, 1}, {IDM_TAB_WIDTH_2, 2}, {IDM_TAB_WIDTH_4, 4}, {IDM_TAB_WIDTH_8, 8}};
// The status bar gives the document's line most of its width.
const int kActionPartWidth = 220;

// NULL until WM_NCCREATE has stored the state and again once WM_NCDESTROY has cleared it, so the
// result needs a test before use.
ReaderWindow* StateOf(HWND window) {
  return reinterpret_cast<ReaderWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The common file dialog; false when the user cancels.
bool AskForFile(const ReaderWindow& r, const std::string& filter, std::string* path) {
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = r.window;
  // The dialog reads pairs of NUL-ended strings up to an extra NUL. c_str() supplies that last
  // one, so `filter` has to end with the NUL of its last pair.
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  // A failure of the dialog also ends here, and `*path` keeps its old value.
  if (!GetOpenFileNameA(&ofn)) return false;
  *path = file;
  return true;
}

void OnLoadPluginCommand(ReaderWindow& r) {
  std::string path;
  static const char kFilter[] = "Plug-ins (*.dll)\0*.dll\0All files (*.*)\0*.*\0";
  // The length is passed because the filter holds NULs; built from the pointer alone, the string
  // would stop after "Plug-ins (*.dll)".
  if (AskForFile(r, std::string(kFilter, sizeof(kFilter)), &path)) LoadPlugin(r, path);
}

void OnReloadPluginCommand(ReaderWindow& r) {
  // The path is tested rather than HasPlugin, so a plug-in that was marked broken can still be
  // loaded again.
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
  // The mask is the plug-in's memory, so it is copied inside the guard too. A NULL mask leaves
  // `mask` empty and counts as success; after a failure the dialog still opens, with every file as
  // its one choice.
  if (HasPlugin(r) && Guarded(r, "get_text", [&] {
        if (r.reader.descriptor()->file_mask == NULL) return;
        mask = r.reader.descriptor()->file_mask;
        file_type = PluginText(*r.reader.descriptor(), r.reader.use_language_file, kTextFileType);
      })) {
    // A type "Text" with the mask "*.txt" gives "Text (*.txt)", NUL, "*.txt", NUL. The NULs are
    // added as characters, since appending the literal "\0" would add nothing.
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
  // Width 4 checks its own item and clears this one; width 3 matches no item in the table, so the
  // four are cleared and this one is checked.
  CheckMenuItem(bar, IDM_TAB_WIDTH_OTHER, listed ? MF_UNCHECKED : MF_CHECKED);
  SetStatus(r, kActionPart, "tab width " + std::to_string(width));
  // Without a working plug-in or a document the width is just kept for the next conversion.
  if (HasPlugin(r) && !r.document_path.empty()) ConvertAndShow(r);
}

void OnTabWidthOtherCommand(ReaderWindow& r) {
  // The dialog works on a copy, so the change goes through OnTabWidthChosen, which also moves the
  // check mark.
  uint32_t width = r.tab_width;
  if (AskTabWidth(r.window, &width)) OnTabWidthChosen(r, width);
}

// -1 is the built-in language: the switch is off and the plug-in answers from its string table.
void OnLanguageChosen(ReaderWindow& r, int index) {
  // A non-negative `index` must be below languages.size(); OnCommand checks this before it calls.
  r.reader.language_name = index < 0 ? "English" : r.languages[index];
  r.reader.use_language_file = index < 0 ? 0 : 1;
  if (HasPlugin(r)) r.reader.FillReaderHalf();  // the name's text may have moved
  HMENU bar = GetMenu(r.window);
  const UINT chosen = index < 0 ? IDM_LANGUAGE_BUILT_IN : IDM_LANGUAGE_FIRST + index;
  // The built-in language and the files have separate identifier ranges, so each gets a call: one
  // marks the choice, the other clears its range. Index 2 gives IDM_LANGUAGE_FIRST + 2.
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
    // The position counts characters of the converted text, while the view has two more for each
    // break it added. With a break at 1048576, position 1048580 becomes 1048582.
    const DWORD at = ViewPosition(r.view_breaks, position);
    // Equal ends place the caret without selecting anything. EM_SETSEL does not scroll, so the
    // next message brings the caret into sight.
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
  // The comparison is made in 32 bits, the width of the callback's result. Zero is ruled out
  // first, because it would otherwise match a NULL option_values and count as stored.
  if (result != 0 && result == static_cast<int32_t>(reinterpret_cast<intptr_t>(d.option_values))) {
    // The names and values lie in the plug-in's memory, which may not be readable.
    if (!Guarded(r, "the option values", [&] { stored = OptionValuesText(d); })) return;
    SetStatus(r, kActionPart, "options stored: " + stored);
  } else {
    SetStatus(r, kActionPart, "options: result " + std::to_string(result) + ", nothing stored");
  }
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
  // Both texts are fetched in one guarded call; if either fails, no description is shown.
  if (!Guarded(r, "get_text", [&] {
        title = PluginText(d, language, kTextTitle);
        description = PluginText(d, language, kTextDescription);
      })) {
    return;
  }
  ShowMessage(r,
              title + "\r\n\r\n" + description + "\r\n\r\n" + r.plugin_path + "\r\nFile version " +
                  PluginFileVersion(r.plugin_path),
              MB_ICONINFORMATION);
}

void OnCommand(ReaderWindow& r, UINT command) {
  for (const TabWidthItem& item : kTabWidths) {
    if (command == item.command) return OnTabWidthChosen(r, item.width);
  }
  // The bound is the number of languages listed, not IDM_LANGUAGE_LAST, so the index taken from
  // the command lies inside the vector.
  if (command >= IDM_LANGUAGE_FIRST && command < IDM_LANGUAGE_FIRST + r.languages.size()) {
    return OnLanguageChosen(r, static_cast<int>(command - IDM_LANGUAGE_FIRST));
  }
  const PluginCommand* plugin_command =
      HasPlugin(r) ? PluginCommandOf(*r.reader.descriptor(), command) : NULL;
  // A match here wins over the reader's own commands in the switch below.
  if (plugin_command != NULL) return OnPluginCommand(r, *plugin_command);
  switch (command) {
    case IDM_LOAD_PLUGIN:
      return OnLoadPluginCommand(r);
    case IDM_RELOAD_PLUGIN:
      return OnReloadPluginCommand(r);
    case IDM_OPEN_DOCUMENT:
      return OnOpenDocumentCommand(r);
    case IDM_EXIT:
      // WM_NCDESTROY arrives inside this call and deletes `r`, so nothing may use it afterwards.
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
  // Index 0 takes the first file; others dropped with it are ignored.
  UINT length = DragQueryFileA(drop, 0, path, MAX_PATH);
  // This frees the drop's memory, so the path has to be copied out before.
  DragFinish(drop);
  if (length > 0) OpenDocument(r, path);
}

// Without the plug-in the document cannot be opened: the one message about the plug-in says why.
void OnLoadStartFiles(ReaderWindow& r) {
  if (!r.start.plugin_path.empty()) LoadPlugin(r, r.start.plugin_path);
  if (!r.start.document_path.empty() && HasPlugin(r)) OpenDocument(r, r.start.document_path);
}

LRESULT OnCreate(ReaderWindow& r) {
  r.view = CreateTextView(r.window, IDC_VIEW, &r.view_font);
  r.status =
      CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                      r.window, reinterpret_cast<HMENU>(IDC_STATUS), GetModuleHandleA(NULL), NULL);
  // -1 makes the system destroy the window, and CreateWindowExA then returns NULL.
  if (r.view == NULL || r.status == NULL) return -1;
  InstallPluginGuard(r.start.hang_seconds);
  RemoveStaleCopies();
  r.reader.language_dir = r.start.language_dir;
  r.languages = ListLanguages(r.start.language_dir);
  const size_t kMaxLanguages = IDM_LANGUAGE_LAST - IDM_LANGUAGE_FIRST + 1;
  // Without this cut, the identifiers given out below could run past IDM_LANGUAGE_LAST into those
  // of other commands.
  if (r.languages.size() > kMaxLanguages) r.languages.resize(kMaxLanguages);
  int position = 0;
  // The built-in language's item is already in the Language popup, so it serves to find it.
  HMENU languages = SubMenuWith(GetMenu(r.window), IDM_LANGUAGE_BUILT_IN, &position);
  for (size_t i = 0; i < r.languages.size(); ++i) {
    // The identifier is the first one plus the index, which OnCommand subtracts again.
    AppendMenuA(languages, MF_STRING, IDM_LANGUAGE_FIRST + i, r.languages[i].c_str());
  }
  CheckMenuRadioItem(languages, IDM_LANGUAGE_BUILT_IN, IDM_LANGUAGE_BUILT_IN, IDM_LANGUAGE_BUILT_IN,
                     MF_BYCOMMAND);
  // The mark is fixed at 4 while tab_width starts from kDefaultTabWidth, so a change to that
  // constant needs one here.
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
  // This brush fills the area around the text and SetBkColor the area behind the letters, so both
  // use the same colour. The system owns the brush; it must not be deleted.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

void OnSize(const ReaderWindow& r, int width, int height) {
  // The status bar places itself on WM_SIZE, whatever the parameters, and is measured after that.
  SendMessageA(r.status, WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(r.status, &status);
  const int status_height = status.bottom - status.top;
  // These are right edges, -1 meaning the bar's end. A width of 860 puts the first part's edge at
  // 640; at 220 or less the first part takes the whole width.
  int parts[] = {width > kActionPartWidth ? width - kActionPartWidth : width, -1};
  SendMessageA(r.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  MoveWindow(r.view, 0, 0, width, height > status_height ? height - status_height : 0, TRUE);
}

LRESULT CALLBACK ReaderWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    // The constructor copies the ReaderStart, so the caller's needs to live only until creation
    // returns. The message then goes on to DefWindowProcA, whose result lets creation continue.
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
      // The view's notifications arrive here as well, with IDC_VIEW in the low word, so that
      // identifier must differ from the menu commands'.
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
      // Cleared before the delete, so that a later message finds NULL instead of a dead pointer.
      // The child windows are gone by now, so the view no longer uses the font that the destructor
      // deletes.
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
  // Succeeds for a second window, which then skips the registration.
  if (!GetClassInfoA(instance, kWindowClass, &window_class)) {
    // Registers the status bar's class, which OnCreate needs.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    window_class.lpfnWndProc = ReaderWindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
    window_class.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    // A system colour used as a class brush is given as its index plus one.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kWindowClass;
    if (RegisterClassA(&window_class) == 0) return NULL;
  }
  HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
  HWND window =
      CreateWindowExA(WS_EX_ACCEPTFILES, kWindowClass, kReaderTitle, WS_OVERLAPPEDWINDOW, 40, 40,
                      860, 380, NULL, menu, instance, const_cast<ReaderStart*>(&start));
  if (window == NULL) {
    DestroyMenu(menu);
    return NULL;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

HACCEL LoadReaderAccelerators() {
  // A table loaded from a resource is freed by the system when the program ends.
  return LoadAcceleratorsA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_ACCELERATORS));
}
