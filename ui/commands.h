// The About and Go-to commands of the plug-in's menu, each in a file of its own with its dialog.
#ifndef UI_COMMANDS_H
#define UI_COMMANDS_H

#include <stdint.h>
#include <windows.h>

// Command kAboutCommandId: the About box; 0 once it has ended.
int32_t WINAPI ShowAbout(HWND parent);

// Command kGoToCommandId: the Go-to box; kGoToChosen after OK (the chosen position is then in
// goto_position), 0 after Cancel.
int32_t WINAPI ShowGoTo(HWND parent);

#endif
