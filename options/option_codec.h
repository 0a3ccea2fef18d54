// The stored form of the four options and its conversion to and from the typed form. Pure code:
// no Windows headers, so it also builds natively for sanitizers and fuzzing.
#ifndef OPTIONS_OPTION_CODEC_H
#define OPTIONS_OPTION_CODEC_H

#include <stdint.h>

// The size of OptionValues, the stored form that the reader may keep.
const uint32_t kOptionValuesSize = 268;
const uint32_t kEditTextSize = 256;

// The options in typed form, in the order of their names "E", "RB", "CHB" and "COMBS".
struct OptionState {
  char edit_text[kEditTextSize];  // at most 255 characters and a NUL
  int32_t radio_choice;           // 1 or 2
  int32_t check_state;            // 0 off, 1 on
  int32_t combo_index;            // 0, 1 or 2
};

// Reads the four NUL-terminated fields of `values` (kOptionValuesSize bytes) into `state`.
void ParseOptionText(const char* values, OptionState* state);

// Writes the four fields from byte 0 (at most 264 bytes) and nothing after the fourth NUL.
void StoreOptionText(const OptionState& state, char* values);

#endif
