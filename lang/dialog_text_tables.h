// How a dialog of the plug-in lists the texts it takes when it opens: one DialogTextTable per
// dialog. Each command's dialog keeps its table in the header beside its file (ui/about_dialog.h);
// the Options dialog's follows from the option table (options/options_dialog_texts.h).
#ifndef LANG_DIALOG_TEXT_TABLES_H
#define LANG_DIALOG_TEXT_TABLES_H

#include <stddef.h>
#include <stdint.h>

// A DialogTextTable is read in pairs of integers: first -1 (never read) and the caption's text
// identifier, then a control identifier and the text identifier it receives, for each listed
// control in the order they are set, and a single 0 in place of the next control identifier.
// Controls that a table does not list (the OK buttons, the Options dialog's edit field and combo
// box) keep their template text in every language.

// The Cancel buttons are control 2, IDCANCEL.
const int32_t kCancelButton = 2;

// The number of integers of a table that lists `pairs` controls.
constexpr size_t DialogTextTableSize(size_t pairs) { return 2 + 2 * pairs + 1; }

#endif
