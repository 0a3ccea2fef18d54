// The texts that each dialog of the plug-in takes when it opens: one DialogTextTable per dialog.
// The commands' dialogs list theirs here; the Options dialog's follows from the option table
// (options/options_dialog_texts.h).
#ifndef LANG_DIALOG_TEXT_TABLES_H
#define LANG_DIALOG_TEXT_TABLES_H

#include <stddef.h>
#include <stdint.h>

#include "res/resource.h"

// A DialogTextTable is read in pairs of integers: first -1 (never read) and the caption's text
// identifier, then a control identifier and the text identifier it receives, for each listed
// control in the order they are set, and a single 0 in place of the next control identifier.
// Controls that a table does not list (the OK buttons, the Options dialog's edit field and combo
// box) keep their template text in every language.

// The Cancel buttons are control 2, IDCANCEL.
const int32_t kCancelButton = 2;

// The number of integers of a table that lists `pairs` controls.
constexpr size_t DialogTextTableSize(size_t pairs) { return 2 + 2 * pairs + 1; }

// One pair per line.
// clang-format off
inline constexpr int32_t AboutDialogTexts[] = {
    -1,             IDS_ABOUT_CAPTION,
    IDC_ABOUT_TEXT, IDS_PLUGIN_TITLE,
    0,
};

// Cancel comes first here: the order of a table need not follow the template's.
inline constexpr int32_t GoToDialogTexts[] = {
    -1,              IDS_GOTO_CAPTION,
    kCancelButton,   IDS_CANCEL,
    IDC_GOTO_GROUP,  IDS_GOTO_GROUP,
    IDC_GOTO_BEGIN,  IDS_GOTO_BEGIN,
    IDC_GOTO_MIDDLE, IDS_GOTO_MIDDLE,
    IDC_GOTO_END,    IDS_GOTO_END,
    0,
};
// clang-format on

#endif
