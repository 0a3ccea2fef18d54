// The Options dialog.
#include "options/options.h"

int32_t WINAPI ShowOptions(HWND) { return 0; }
