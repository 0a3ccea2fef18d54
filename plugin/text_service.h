// The text service: the texts that present the plug-in to the reader.
#ifndef PLUGIN_TEXT_SERVICE_H
#define PLUGIN_TEXT_SERVICE_H

#include <stdint.h>
#include <windows.h>

// The get_text callback: the text for `id` (1, 2, 3, 50, 51 or 52) in `out` of `max` bytes, from
// the language file when `use_language_file` is non-zero, else from the string table. Gives the
// number of characters stored.
int32_t WINAPI GetPluginText(int32_t use_language_file, uint32_t reserved, int32_t id, char* out,
                             int32_t max);

#endif
