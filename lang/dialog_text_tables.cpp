// The three dialog text tables; language files carry their entries under the same text
// identifiers, so these pairs are fixed.
#include "lang/dialog_text_tables.h"

#include "res/resource.h"

// The Cancel buttons are control 2, IDCANCEL.
const int32_t kCancelButton = 2;

// One pair per line.
// clang-format off
const int32_t OptionsDialogTexts[17] = {
    -1,                      IDS_OPTIONS_CAPTION,
    IDC_OPTIONS_EDIT_LABEL,  IDS_OPTIONS_EDIT_LABEL,
    IDC_OPTIONS_COMBO_LABEL, IDS_OPTIONS_COMBO_LABEL,
    IDC_OPTIONS_RADIO_GROUP, IDS_OPTIONS_RADIO_GROUP,
    IDC_OPTIONS_RADIO1,      IDS_OPTIONS_RADIO1,
    IDC_OPTIONS_RADIO2,      IDS_OPTIONS_RADIO2,
    IDC_OPTIONS_CHECK,       IDS_OPTIONS_CHECK,
    kCancelButton,           IDS_CANCEL,
    0,
};

const int32_t AboutDialogTexts[5] = {
    -1,             IDS_ABOUT_CAPTION,
    IDC_ABOUT_TEXT, IDS_PLUGIN_TITLE,
    0,
};

// Cancel comes first here: the order of a table need not follow the template's.
const int32_t GoToDialogTexts[13] = {
    -1,              IDS_GOTO_CAPTION,
    kCancelButton,   IDS_CANCEL,
    IDC_GOTO_GROUP,  IDS_GOTO_GROUP,
    IDC_GOTO_BEGIN,  IDS_GOTO_BEGIN,
    IDC_GOTO_MIDDLE, IDS_GOTO_MIDDLE,
    IDC_GOTO_END,    IDS_GOTO_END,
    0,
};
// clang-format on
