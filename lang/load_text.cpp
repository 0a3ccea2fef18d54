// Language entry first, string table second.
#include "lang/load_text.h"

#include "kit/contract/text_lookup.h"

// Both sources write to the same buffer, so a lookup that stores nothing simply leaves it to the
// string table.
int32_t LoadText(HINSTANCE module, const char* language_text, int32_t text_id, char* out,
                 int32_t max) {
  if (language_text != NULL) {
    int32_t stored = LookupText(language_text, text_id, out, max);
    if (stored > 0) return stored;
  }
  return LoadStringA(module, static_cast<UINT>(text_id), out, max);
}
