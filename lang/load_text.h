// Fetching a translatable text: the language file's entry first, the string table second.
#ifndef LANG_LOAD_TEXT_H
#define LANG_LOAD_TEXT_H

#include <stdint.h>
#include <windows.h>

// The entry for `text_id` in `language_text` when it is given and stores at least one character,
// else the text of `module`'s string table; cut to `max` - 1 characters. Gives the number of
// characters stored.
int32_t LoadText(HINSTANCE module, const char* language_text, int32_t text_id, char* out,
                 int32_t max);

#endif
