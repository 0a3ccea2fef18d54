// One option's controls in the Options dialog, by the rule of its kind: readied when the dialog
// opens, showing the option's value, and read back into it. They take the option's row, so the
// tests drive them for any table.
#ifndef OPTIONS_OPTION_CONTROLS_H
#define OPTIONS_OPTION_CONTROLS_H

#include <windows.h>

#include "options/option_codec.h"

// Readies the controls as the dialog opens: the edit fields' limits, and an integer's field
// taking digits only.
void PrepareControls(HWND dialog, const OptionSpec& option);

// The value into the controls. While the dialog is open the values live only there.
void ValueToControls(HWND dialog, const OptionSpec& option, const OptionValue& value);

// The controls back into the value.
void ControlsToValue(HWND dialog, const OptionSpec& option, OptionValue* value);

#endif
