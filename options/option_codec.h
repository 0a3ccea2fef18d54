// The stored form of the options and its conversion to and from the typed form, field by field as
// the option table gives them. Pure code: no Windows headers, so it also builds natively for
// sanitizers and fuzzing.
#ifndef OPTIONS_OPTION_CODEC_H
#define OPTIONS_OPTION_CODEC_H

#include <stdint.h>

#include "kit/contract/option_values_size.h"
#include "options/option_table.h"

static_assert(LongestStoredForm() <= kOptionValuesSize,
              "the options' longest stored form must fit the reader's 268 bytes");

// One option's value in typed form: `number` for a radio pair (1 or 2), a check box (0 or 1), a
// list (the item's index) or an integer (within its range); `text` for a text option (at most 255
// characters and a NUL).
struct OptionValue {
  int32_t number;
  char text[kOptionTextSize];
};

// The plug-in's options in typed form, by their place in the stored form: values[0] is field 1.
struct OptionState {
  OptionValue values[kOptionCount];
};

// Reads the NUL-terminated fields of `values` (kOptionValuesSize bytes) into `state`, one value
// for each option of `table`, by field.
void ParseOptionText(const OptionTable& table, const char* values, OptionValue* state);

// Writes the fields from byte 0 (at most LongestStoredForm(table) bytes) and nothing after the
// last NUL.
void StoreOptionText(const OptionTable& table, const OptionValue* state, char* values);

// The same for the plug-in's options.
inline void ParseOptionText(const char* values, OptionState* state) {
  ParseOptionText(kPluginOptions, values, state->values);
}

inline void StoreOptionText(const OptionState& state, char* values) {
  StoreOptionText(kPluginOptions, state.values, values);
}

// `number` brought into an integer option's range: its min below it, its max above it.
int32_t IntegerInRange(const OptionSpec& option, int64_t number);

#endif
