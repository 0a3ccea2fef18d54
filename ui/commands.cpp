// The About and Go-to commands and their dialog procedures.
#include "ui/commands.h"

#include "plugin/plugin.h"

int32_t WINAPI ShowAbout(HWND) { return 0; }

int32_t WINAPI ShowGoTo(HWND) { return 0; }
