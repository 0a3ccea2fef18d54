// Putting a dialog's caption and labels on it in the reader's language.
#ifndef LANG_LOCALIZE_DIALOG_H
#define LANG_LOCALIZE_DIALOG_H

#include <stdint.h>
#include <windows.h>

// Where a dialog's texts come from: the string table of `module`, and the reader's language
// settings. The switch is reached through the reader's own pointer to it, read afresh before each
// text, since the reader may point it elsewhere as well as change the value behind it.
struct DialogLanguage {
  HINSTANCE module;
  const char* language_dir;
  const char* language_name;
  const int32_t* const* use_language_file;
};

// Sets the caption and the listed controls of `dialog`, which is handling WM_INITDIALOG, from
// `table` (a DialogTextTable): each text from the matching language file when the reader's
// language switch is on, from the string table otherwise.
void LocalizeDialog(HWND dialog, const int32_t* table, const DialogLanguage& language);

#endif
