// The session: the plug-in's life in the window, and the document shown through it.
#include "kit/reader_app/reader_session.h"

#include <commctrl.h>

#include "kit/reader_app/plugin_menu.h"
#include "kit/reader_app/reader_app_res.h"
#include "kit/reader_app/text_view.h"

// False for a loaded plug-in that is marked broken as well, so callers that must tell the two
// apart look at broken first.
bool HasPlugin(const ReaderWindow& r) { return r.reader.descriptor() != NULL && r.broken.empty(); }

void ShowMessage(const ReaderWindow& r, const std::string& text, UINT icon) {
  MessageBoxA(r.window, text.c_str(), kReaderTitle, MB_OK | icon);
}

void SetStatus(const ReaderWindow& r, StatusPart part, const std::string& text) {
  SendMessageA(r.status, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

void UpdateCaption(const ReaderWindow& r) {
  std::string caption = kReaderTitle;
  if (r.reader.descriptor() != NULL) caption += " - " + FileNameOf(r.plugin_path);
  if (!r.broken.empty()) caption += " (broken)";
  if (!r.document_path.empty()) caption += " - " + FileNameOf(r.document_path);
  SetWindowTextA(r.window, caption.c_str());
}

// Finds a menu of the bar by a command it holds, since positions shift as the plug-in's menu comes
// and goes. When none holds it, the result is NULL and position is left as it was.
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

// The mark is set before the menu is rebuilt, because RebuildPluginMenu asks HasPlugin and then
// leaves the plug-in's menu out. The message box comes last: it waits for the user, and by then
// the window already shows the new state.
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

void RebuildPluginMenu(ReaderWindow& r) {
  HMENU bar = GetMenu(r.window);
  for (int i = 0; r.plugin_menu != NULL && i < GetMenuItemCount(bar); ++i) {
    // DeleteMenu destroys the popup along with its item, so the handle is dead afterwards and is
    // cleared below.
    if (GetSubMenu(bar, i) == r.plugin_menu) DeleteMenu(bar, i, MF_BYPOSITION);
  }
  r.plugin_menu = NULL;
  int help = 0;
  // Looked up only after the old menu is gone, since removing it moves the items behind it. The
  // new menu goes in just before the one that holds About.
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

void ConvertAndShow(ReaderWindow& r) {
  // The conversion runs on the bytes kept in memory, so a reload or another tab width needs no
  // second read of the file. The known positions go in and come back updated.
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

// The one before is loaded again, from its own path. With none to go back to, Reload tries the new
// one again, as after an author's failed build.
void LoadPlugin(ReaderWindow& r, const std::string& path) {
  char full_path[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full_path, NULL);
  // A length of MAX_PATH or more means that the buffer was too small and holds no usable path; the
  // path is then taken as given.
  const std::string wanted = length > 0 && length < MAX_PATH ? full_path : path;
  const std::string previous = r.plugin_path;
  std::string error, ignored;
  r.plugin_path = wanted;
  r.broken.clear();  // a plug-in loaded afresh starts clean
  // The second load runs only when the first failed and there is a different earlier plug-in. Its
  // error goes to ignored, so that the message at the end still tells why the wanted one did not
  // load.
  if (!LoadPluginCopy(r.window, &r.reader, wanted, &r.plugin_copy, &error) && !previous.empty() &&
      previous != wanted &&
      LoadPluginCopy(r.window, &r.reader, previous, &r.plugin_copy, &ignored)) {
    r.plugin_path = previous;
  }
  r.positions = KnownPositions();  // a freshly loaded plug-in has converted nothing yet
  RebuildPluginMenu(r);
  // A document already open is converted again, so the view shows what the new plug-in makes of
  // it.
  if (HasPlugin(r) && !r.document_path.empty()) ConvertAndShow(r);
  UpdateCaption(r);
  if (!error.empty()) ShowMessage(r, error, MB_ICONERROR);
}

void OpenDocument(ReaderWindow& r, const std::string& path) {
  // Asked before HasPlugin, which is false for a broken plug-in too and would lead to the wrong
  // advice.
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
  // Read into a local first: when the file cannot be read, the document shown so far and its path
  // stay as they are.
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
