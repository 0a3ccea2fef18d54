// The Options dialog's DialogTextTable (lang/dialog_text_tables.h says how one is read), built by
// the compiler from the option table.
#ifndef OPTIONS_OPTIONS_DIALOG_TEXTS_H
#define OPTIONS_OPTIONS_DIALOG_TEXTS_H

#include "lang/dialog_text_tables.h"
#include "options/option_table.h"

// Options: the caption, each option's labels in the order of the option table, and Cancel.
struct OptionsDialogTextTable {
  int32_t texts[DialogTextTableSize(OptionLabelCount() + 1)];
};

constexpr OptionsDialogTextTable BuildOptionsDialogTexts() {
  OptionsDialogTextTable table{};
  size_t at = 0;
  table.texts[at++] = -1;
  table.texts[at++] = IDS_OPTIONS_CAPTION;
  for (const OptionSpec& option : kOptionTable) {
    for (const OptionLabel& label : option.labels) {
      if (label.control == 0) continue;
      table.texts[at++] = label.control;
      table.texts[at++] = label.text_id;
    }
  }
  table.texts[at++] = kCancelButton;
  table.texts[at++] = IDS_CANCEL;
  table.texts[at] = 0;
  return table;
}

inline constexpr OptionsDialogTextTable kOptionsDialogTextTable = BuildOptionsDialogTexts();
inline constexpr const int32_t* OptionsDialogTexts = kOptionsDialogTextTable.texts;

#endif
