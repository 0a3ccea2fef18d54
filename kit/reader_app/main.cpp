// reader: a stand-in reader with a window, for trying a plug-in by hand as its users will see it.
//   reader [--lang-dir DIR] [PLUGIN.dll [DOCUMENT]]
#include <string.h>
#include <windows.h>

#include "kit/reader/stand_in_reader.h"
#include "kit/reader_app/reader_window.h"
#include "kit/shared/plugin_calls.h"

static const char kUsage[] =
    "usage: reader [--lang-dir DIR] [PLUGIN.dll [DOCUMENT]]\n\n"
    "Loads the plug-in and opens the document with it; both can also be chosen from the File "
    "menu. The Language menu lists the language files of DIR (by default \"languages\" beside "
    "the program). A call into the plug-in that answers nothing for 15 seconds (READER_TIMEOUT=S "
    "sets another limit) hangs: the plug-in is marked broken.";

static bool ParseArguments(int argc, char** argv, ReaderStart* start) {
  start->language_dir = PathBesideProgram("languages");
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--lang-dir") == 0 && i + 1 < argc) {
      start->language_dir = argv[++i];
    } else if (argv[i][0] == '-' || positional == 2) {
      return false;
    } else {
      (positional++ == 0 ? start->plugin_path : start->document_path) = argv[i];
    }
  }
  return true;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ReaderStart start;
  if (!ParseArguments(__argc, __argv, &start)) {
    MessageBoxA(NULL, kUsage, kReaderTitle, MB_OK | MB_ICONINFORMATION);
    return 2;
  }
  start.quit_when_closed = true;
  start.hang_seconds = CallLimitSeconds("READER_TIMEOUT", start.hang_seconds);
  // A plug-in that needs a missing DLL gets the reader's message, not the system's box as well.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HWND window = CreateReaderWindow(start);
  if (window == NULL) return 1;
  HACCEL keys = LoadReaderAccelerators();
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    if (TranslateAcceleratorA(window, keys, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
