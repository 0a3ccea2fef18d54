// The example options: their names, the stored values that the reader keeps, the typed working
// copy, and the Options dialog. The option table (options/option_table.h) describes them.
#ifndef OPTIONS_OPTIONS_H
#define OPTIONS_OPTIONS_H

#include <stdint.h>
#include <windows.h>

#include "options/option_codec.h"

// The names, in the order of their fields, each NUL-terminated, then an empty name that ends the
// list (OptionNamesSize() bytes).
extern const char* const OptionNames;
extern char OptionValues[kOptionValuesSize];
extern OptionState option_state;

// option_state from OptionValues, and back.
void ParseOptionValues();
void StoreOptionValues();

// The show_options callback: runs the Options dialog; the address of OptionValues after OK, 0
// after Cancel.
int32_t WINAPI ShowOptions(HWND parent);

#endif
