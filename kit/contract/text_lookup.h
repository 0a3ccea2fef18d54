// Finding one text's entry in a loaded language text. Pure code: no Windows headers, so it also
// builds natively for sanitizers and fuzzing.
#ifndef KIT_CONTRACT_TEXT_LOOKUP_H
#define KIT_CONTRACT_TEXT_LOOKUP_H

#include <stdint.h>

// Stores the value of the entry for `text_id` in `out` (`max` bytes, at least 1), with each
// backslash-r-backslash-n escape turned into CR LF, cut to fit, NUL-terminated. Gives the number
// of characters stored: 0, with `out` empty, when no line after the first matches or the value is
// empty.
int32_t LookupText(const char* language_text, int32_t text_id, char* out, int32_t max);

#endif
