// Dialog localisation: one language-file search per dialog opening, then every listed text in turn.
#include "lang/localize_dialog.h"

#include "kit/contract/guards.h"
#include "lang/language_file.h"
#include "lang/load_text.h"

// The reader's language switch as it stands now. The reader sets its pointer before any dialog
// opens.
static bool LanguageSwitchOn(const DialogLanguage& language) {
  return **language.use_language_file != 0;
}

void LocalizeDialog(HWND dialog, const int32_t* table, const DialogLanguage& language) {
  // The language text belongs to this call; the guard releases it on the way out.
  GlobalBlockGuard language_block(
      LanguageSwitchOn(language) ? FindLanguageFile(language.language_dir, language.language_name)
                                 : NULL);
  const char* language_text = static_cast<const char*>(language_block.get());

  char text[1024];
  LoadText(language.module, language_text, table[1], text, sizeof text);
  SetWindowTextA(dialog, text);

  // The switch may turn off while the dialog is being filled: the controls after that point take
  // the string table's texts. It cannot turn the language file on midway, since none was loaded.
  for (const int32_t* pair = table + 2; pair[0] != 0; pair += 2) {
    LoadText(language.module, LanguageSwitchOn(language) ? language_text : NULL, pair[1], text,
             sizeof text);
    SetDlgItemTextA(dialog, pair[0], text);
  }
}
