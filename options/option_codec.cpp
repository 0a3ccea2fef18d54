// Parsing and storing the option fields.
#include "options/option_codec.h"

#include <string.h>

#include "base/text_compare.h"

// The field after `field`: it begins behind the field's NUL. Past the buffer's end every field
// is the empty text at `end`.
static const char* NextField(const char* field, const char* end) {
  const char* nul = field + strlen(field);
  return nul < end ? nul + 1 : end;
}

static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Field 4: a decimal number; 0 when it has no digits or lies outside 0 to 2.
static int32_t ReadComboIndex(const char* field) {
  while (IsSpace(*field)) ++field;
  bool negative = *field == '-';
  if (*field == '+' || *field == '-') ++field;
  // Any value above 2 is out of range, so the number stops growing once it passes 2: no overflow
  // however many digits follow.
  int32_t number = 0;
  for (; *field >= '0' && *field <= '9'; ++field) {
    if (number <= 2) number = number * 10 + (*field - '0');
  }
  if (number > 2 || (negative && number != 0)) return 0;
  return number;
}

void ParseOptionText(const char* values, OptionState* state) {
  // The reader may leave the buffer without four NULs: read it as if one more NUL followed its
  // last byte, so no field runs past the buffer.
  char text[kOptionValuesSize + 1];
  memcpy(text, values, kOptionValuesSize);
  text[kOptionValuesSize] = '\0';
  const char* end = text + kOptionValuesSize;

  const char* field = text;
  size_t edit_length = strlen(field);
  if (edit_length > kEditTextSize - 1) edit_length = kEditTextSize - 1;
  memcpy(state->edit_text, field, edit_length);
  state->edit_text[edit_length] = '\0';

  field = NextField(field, end);
  state->radio_choice = TextsEqual(field, "1") ? 1 : 2;
  field = NextField(field, end);
  state->check_state = TextsEqual(field, "ON") ? 1 : 0;
  field = NextField(field, end);
  state->combo_index = ReadComboIndex(field);
}

// Copies `text` with its NUL to `out` and returns the position behind the NUL.
static char* PutField(char* out, const char* text) {
  size_t size = strlen(text) + 1;
  memcpy(out, text, size);
  return out + size;
}

void StoreOptionText(const OptionState& state, char* values) {
  const char radio[2] = {static_cast<char>('0' + state.radio_choice), '\0'};
  const char combo[2] = {static_cast<char>('0' + state.combo_index), '\0'};
  char* out = PutField(values, state.edit_text);
  out = PutField(out, radio);
  out = PutField(out, state.check_state == 1 ? "ON" : "OFF");
  PutField(out, combo);
}
