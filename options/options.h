// The four example options: their names, the stored values that the reader keeps, the typed
// working copy, and the Options dialog.
#ifndef OPTIONS_OPTIONS_H
#define OPTIONS_OPTIONS_H

#include <stdint.h>
#include <windows.h>

#include "options/option_codec.h"

const int32_t kOptionCount = 4;

extern const char OptionNames[16];
extern char OptionValues[kOptionValuesSize];
extern OptionState option_state;

// option_state from OptionValues, and back.
void ParseOptionValues();
void StoreOptionValues();

// The show_options callback: runs the Options dialog; the address of OptionValues after OK, 0
// after Cancel.
int32_t WINAPI ShowOptions(HWND parent);

#endif
