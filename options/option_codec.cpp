// Parsing and storing the option fields, each by the rule of its option's kind.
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

// A list's field: a decimal number; the default when it has no digits or names no item.
static int32_t ReadListIndex(const char* field, const OptionSpec& option) {
  while (IsSpace(*field)) ++field;
  bool negative = *field == '-';
  if (*field == '+' || *field == '-') ++field;
  if (*field < '0' || *field > '9') return option.default_value;
  // Any value past the last item is out of range, so the number stops growing once it passes
  // the item count: no overflow however many digits follow.
  int32_t number = 0;
  for (; *field >= '0' && *field <= '9'; ++field) {
    if (number < option.item_count) number = number * 10 + (*field - '0');
  }
  if (number >= option.item_count || (negative && number != 0)) return option.default_value;
  return number;
}

static void ParseField(const char* field, const OptionSpec& option, OptionValue* value) {
  value->text[0] = '\0';
  value->number = option.default_value;
  switch (option.kind) {
    case OptionKind::kText: {
      size_t length = strlen(field);
      if (length > kOptionTextSize - 1) length = kOptionTextSize - 1;
      memcpy(value->text, field, length);
      value->text[length] = '\0';
      value->number = 0;
      break;
    }
    case OptionKind::kRadioPair:
      if (TextsEqual(field, "1")) value->number = 1;
      if (TextsEqual(field, "2")) value->number = 2;
      break;
    case OptionKind::kCheckBox:
      if (TextsEqual(field, "ON")) value->number = 1;
      if (TextsEqual(field, "OFF")) value->number = 0;
      break;
    case OptionKind::kList:
      value->number = ReadListIndex(field, option);
      break;
  }
}

void ParseOptionText(const char* values, OptionState* state) {
  // The reader may leave the buffer without a NUL for every field: read it as if one more NUL
  // followed its last byte, so no field runs past the buffer.
  char text[kOptionValuesSize + 1];
  memcpy(text, values, kOptionValuesSize);
  text[kOptionValuesSize] = '\0';
  const char* end = text + kOptionValuesSize;

  const char* field = text;
  for (int32_t place = 1; place <= kOptionCount; ++place) {
    if (place > 1) field = NextField(field, end);
    ParseField(field, OptionOfField(place), &state->values[place - 1]);
  }
}

// Copies `text` with its NUL to `out` and returns the position behind the NUL.
static char* PutField(char* out, const char* text) {
  size_t size = strlen(text) + 1;
  memcpy(out, text, size);
  return out + size;
}

static char* StoreField(char* out, const OptionSpec& option, const OptionValue& value) {
  const char digit[2] = {static_cast<char>('0' + value.number), '\0'};
  switch (option.kind) {
    case OptionKind::kText:
      return PutField(out, value.text);
    case OptionKind::kCheckBox:
      return PutField(out, value.number == 1 ? "ON" : "OFF");
    case OptionKind::kRadioPair:
    case OptionKind::kList:
      return PutField(out, digit);
  }
  return out;  // no other kind: the switch names every one, and the compiler says where one is new
}

void StoreOptionText(const OptionState& state, char* values) {
  char* out = values;
  for (int32_t place = 1; place <= kOptionCount; ++place) {
    out = StoreField(out, OptionOfField(place), state.values[place - 1]);
  }
}
