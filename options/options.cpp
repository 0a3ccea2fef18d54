// Static state of the options.
#include "options/options.h"

// The names, each NUL-terminated, and an empty name that ends the list.
const char OptionNames[16] = "E\0RB\0CHB\0COMBS\0";

// Zero at load, which stands for the defaults. The reader may write here too; on the plug-in's
// side only StoreOptionValues does, after OK in the Options dialog.
char OptionValues[kOptionValuesSize];

// Working copy, overwritten from OptionValues by every conversion and every Options dialog.
OptionState option_state;

void ParseOptionValues() { ParseOptionText(OptionValues, &option_state); }

void StoreOptionValues() { StoreOptionText(option_state, OptionValues); }
