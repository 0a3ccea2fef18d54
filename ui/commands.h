// The About and Go-to commands of the plug-in's menu.
#ifndef MTFFCONV_UI_COMMANDS_H
#define MTFFCONV_UI_COMMANDS_H

#include <stdint.h>
#include <windows.h>

// Command 51: the About box; 0 once it has ended.
int32_t WINAPI ShowAbout(HWND parent);

// Command 52: the Go-to box; 2 after OK (the chosen position is then in goto_position), 0 after
// Cancel.
int32_t WINAPI ShowGoTo(HWND parent);

#endif
