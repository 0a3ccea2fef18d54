// The stored form of the options and its conversion to and from the typed form, field by field as
// the option table gives them. Pure code: no Windows headers, so it also builds natively for
// sanitizers and fuzzing.
#ifndef OPTIONS_OPTION_CODEC_H
#define OPTIONS_OPTION_CODEC_H

#include <stdint.h>

#include "contract/option_values_size.h"
#include "options/option_table.h"

static_assert(LongestStoredForm() <= kOptionValuesSize,
              "the options' longest stored form must fit the reader's 268 bytes");

// One option's value in typed form: `number` for a radio pair (1 or 2), a check box (0 or 1) or a
// list (the item's index); `text` for a text option (at most 255 characters and a NUL).
struct OptionValue {
  int32_t number;
  char text[kOptionTextSize];
};

// The options in typed form, by their place in the stored form: values[0] is field 1.
struct OptionState {
  OptionValue values[kOptionCount];
};

// Reads the NUL-terminated fields of `values` (kOptionValuesSize bytes) into `state`.
void ParseOptionText(const char* values, OptionState* state);

// Writes the fields from byte 0 (at most LongestStoredForm() bytes) and nothing after the last
// NUL.
void StoreOptionText(const OptionState& state, char* values);

#endif
