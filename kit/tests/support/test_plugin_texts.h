// The texts of a test plug-in that keeps them as every converter does, with the template's
// language-file rules (lang/): text `id` is string `id + kTextIdOffset` of its string table, or
// that entry of the reader's language file when the reader's switch is on; its dialogs take theirs
// from a table of their own in the same way.
#ifndef KIT_TESTS_SUPPORT_TEST_PLUGIN_TEXTS_H
#define KIT_TESTS_SUPPORT_TEST_PLUGIN_TEXTS_H

#include "kit/contract/descriptor.h"
#include "kit/contract/guards.h"
#include "lang/language_file.h"
#include "lang/load_text.h"
#include "lang/localize_dialog.h"

// What get_text stores for `id`, which the plug-in serves (ServesText), in the language of `d`'s
// reader half, from `module`'s texts.
inline int32_t LoadServedText(HINSTANCE module, const PluginDescriptor& d,
                              int32_t use_language_file, int32_t id, char* out, int32_t max) {
  if (use_language_file == 0) {
    return LoadStringA(module, static_cast<UINT>(id + kTextIdOffset), out, max);
  }
  GlobalBlockGuard language_text(FindLanguageFile(d.language_dir, d.language_name));
  return LoadText(module, static_cast<const char*>(language_text.get()), id + kTextIdOffset, out,
                  max);
}

// Puts the texts of `table` on `dialog` in the language of `d`'s reader half.
inline void LocalizeTestDialog(HWND dialog, const int32_t* table, HINSTANCE module,
                               const PluginDescriptor& d) {
  LocalizeDialog(dialog, table,
                 DialogLanguage{module, d.language_dir, d.language_name, &d.use_language_file});
}

#endif
