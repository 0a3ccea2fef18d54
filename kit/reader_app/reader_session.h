// One reader window's session with a plug-in: everything the window holds, and what it does with
// the plug-in and its document. The plug-in is loaded from a copy of its DLL, each call into it is
// guarded, and one that fails marks it broken; the document is converted and shown, and the
// caption, the status bar and the plug-in's menu follow.
#ifndef KIT_READER_APP_READER_SESSION_H
#define KIT_READER_APP_READER_SESSION_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kit/reader/stand_in_reader.h"
#include "kit/reader_app/documents.h"
#include "kit/reader_app/plugin_copy.h"
#include "kit/reader_app/plugin_guard.h"
#include "kit/reader_app/reader_window.h"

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

// The status bar's parts: the document, and what the last command did.
enum StatusPart { kDocumentPart = 0, kActionPart = 1 };

// A plug-in that is loaded and has not failed.
bool HasPlugin(const ReaderWindow& r);

// A message box of the reader's window. A real one, also under the tests: they read and end it
// from inside its modal loop, as they do the plug-in's dialogs.
void ShowMessage(const ReaderWindow& r, const std::string& text, UINT icon);

void SetStatus(const ReaderWindow& r, StatusPart part, const std::string& text);

// The caption names the plug-in, whether it is broken, and the document.
void UpdateCaption(const ReaderWindow& r);

// The popup of the menu bar that holds `command`, and its position.
HMENU SubMenuWith(HMENU bar, UINT command, int* position);

// The plug-in failed in a call: it gets no more calls until it is loaded again.
void MarkBroken(ReaderWindow& r, const std::string& failure);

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
void RebuildPluginMenu(ReaderWindow& r);

// The document converted again and shown, with its line in the status bar.
void ConvertAndShow(ReaderWindow& r);

// Loads the plug-in at `path` afresh. A plug-in that does not load leaves the one before it in
// place.
void LoadPlugin(ReaderWindow& r, const std::string& path);

// Opens the document at `path` with the plug-in; one that cannot be read leaves the one shown
// before in place.
void OpenDocument(ReaderWindow& r, const std::string& path);

#endif
