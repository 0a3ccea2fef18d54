// desktop_keeper: holds Wine's desktop for a run of tests; kit/scripts/wine.sh --start starts it, --stop
// ends it with the prefix's server.
//
// Wine starts its desktop process (explorer.exe /desktop) for the first window that a process
// makes, and ends it a second after the last process that used it has gone. That process inherits
// the standard error of the process whose window started it: a test that happens to start it
// leaves ctest waiting on the test's output for as long as the desktop lives, which on a busy
// machine, with one test after another opening windows, is minutes, and a test that passed is
// reported as timed out. And a window made while a desktop is ending can go with it (a dialog box
// call then answers 0). So the desktop is made once, here, before any test, with nothing of a
// test's, and this process stays on it until the server ends.
//
//   desktop_keeper.exe READY_FILE   writes READY_FILE once the desktop is there, then waits
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR ready_file, int) {
  // A top-level window of its own, never shown, keeps this process a user of the desktop for as
  // long as it lives.
  HWND window = CreateWindowExA(0, "Static", "desktop keeper", WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                                instance, NULL);
  if (window == NULL || GetDesktopWindow() == NULL) return 1;
  if (ready_file != NULL && *ready_file != '\0') {
    HANDLE ready =
        CreateFileA(ready_file, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  }
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
