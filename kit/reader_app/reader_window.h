// The stand-in reader's main window: a read-only view of the converted document, a status bar,
// the reader's menu and the plug-in's. It plays the reader for a person trying a plug-in by hand.
#ifndef KIT_READER_APP_READER_WINDOW_H
#define KIT_READER_APP_READER_WINDOW_H

#include <stdint.h>
#include <windows.h>

#include <string>

// The title of the reader's window and of its message boxes.
const char kReaderTitle[] = "Stand-in reader";

struct ReaderStart {
  std::string plugin_path;        // loaded once the window runs; empty: none
  std::string document_path;      // opened after the plug-in; empty: none
  std::string language_dir;       // where the Language menu finds its language files
  bool quit_when_closed = false;  // the program's window: closing it ends the message loop
  uint32_t hang_seconds = 15;     // a call into the plug-in that answers nothing this long hangs
};

// Posted by the window to itself when it has been made, so that what `start` names is loaded
// inside the message loop, where a message box about it has an owner to belong to.
const UINT kLoadStartFilesMessage = WM_APP + 1;

// Registers the window class once and makes the window, shown. Its menu and keys come from the
// resources of the program's own module.
HWND CreateReaderWindow(const ReaderStart& start);

// The keys of the reader's menu, for the message loop.
HACCEL LoadReaderAccelerators();

#endif
