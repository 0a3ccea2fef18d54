// The texts that each dialog of the plug-in takes when it opens: one DialogTextTable per dialog.
#ifndef LANG_DIALOG_TEXT_TABLES_H
#define LANG_DIALOG_TEXT_TABLES_H

#include <stdint.h>

// A DialogTextTable is read in pairs of integers: first -1 (never read) and the caption's text
// identifier, then a control identifier and the text identifier it receives, for each listed
// control in the order they are set, and a single 0 in place of the next control identifier.
// Controls that a table does not list (the OK buttons, the Options dialog's edit field and combo
// box) keep their template text in every language.
extern const int32_t OptionsDialogTexts[17];
extern const int32_t AboutDialogTexts[5];
extern const int32_t GoToDialogTexts[13];

#endif
