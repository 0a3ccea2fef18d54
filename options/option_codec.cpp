// Parsing and storing the option fields, each by the rule of its option's kind.
#include "options/option_codec.h"

#include <string.h>

#include "kit/contract/text_compare.h"

// The field after `field`: it begins behind the field's NUL. Past the buffer's end every field
// is the empty text at `end`.
static const char* NextField(const char* field, const char* end) {
  const char* nul = field + strlen(field);
  return nul < end ? nul + 1 : end;
}

static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A list's or an integer's field: a decimal number; `fallback` when it has no digits or lies
// outside [lowest, highest].
static int32_t ReadNumber(const char* field, int32_t lowest, int32_t highest, int32_t fallback) {
  while (IsSpace(*field)) ++field;
  bool negative = *field == '-';
  if (*field == '+' || *field == '-') ++field;
  if (*field < '0' || *field > '9') return fallback;
  // Any value past `highest` is out of range, so the number stops growing once it passes it: no
  // overflow however many digits follow.
  int64_t number = 0;
  for (; *field >= '0' && *field <= '9'; ++field) {
    if (number <= highest) number = number * 10 + (*field - '0');
  }
  if (number < lowest || number > highest || (negative && number != 0)) return fallback;
  return static_cast<int32_t>(number);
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
      value->number = ReadNumber(field, 0, option.item_count - 1, option.default_value);
      break;
    case OptionKind::kInteger:
      value->number = ReadNumber(field, option.min, option.max, option.default_value);
      break;
  }
}

void ParseOptionText(const OptionTable& table, const char* values, OptionValue* state) {
  // The reader may leave the buffer without a NUL for every field: read it as if one more NUL
  // followed its last byte, so no field runs past the buffer.
  char text[kOptionValuesSize + 1];
  memcpy(text, values, kOptionValuesSize);
  text[kOptionValuesSize] = '\0';
  const char* end = text + kOptionValuesSize;

  const char* field = text;
  for (int32_t place = 1; place <= table.count; ++place) {
    if (place > 1) field = NextField(field, end);
    ParseField(field, OptionOfField(table, place), &state[place - 1]);
  }
}

// Copies `text` with its NUL to `out` and returns the position behind the NUL.
static char* PutField(char* out, const char* text) {
  size_t size = strlen(text) + 1;
  memcpy(out, text, size);
  return out + size;
}

// Writes `number` (from 0) in decimal with its NUL to `out` and returns the position behind the
// NUL.
static char* PutNumber(char* out, int32_t number) {
  uint32_t length = DecimalDigits(number);
  for (uint32_t i = length; i > 0; --i, number /= 10) {
    out[i - 1] = static_cast<char>('0' + number % 10);
  }
  out[length] = '\0';
  return out + length + 1;
}

static char* StoreField(char* out, const OptionSpec& option, const OptionValue& value) {
  switch (option.kind) {
    case OptionKind::kText:
      return PutField(out, value.text);
    case OptionKind::kCheckBox:
      return PutField(out, value.number == 1 ? "ON" : "OFF");
    case OptionKind::kRadioPair:
    case OptionKind::kList: {
      const char digit[2] = {static_cast<char>('0' + value.number), '\0'};
      return PutField(out, digit);
    }
    case OptionKind::kInteger:
      // In range, so the field is no longer than LongestField gives.
      return PutNumber(out, IntegerInRange(option, value.number));
  }
  return out;  // no other kind: the switch names every one, and the compiler says where one is new
}

void StoreOptionText(const OptionTable& table, const OptionValue* state, char* values) {
  char* out = values;
  for (int32_t place = 1; place <= table.count; ++place) {
    out = StoreField(out, OptionOfField(table, place), state[place - 1]);
  }
}

int32_t IntegerInRange(const OptionSpec& option, int64_t number) {
  if (number < option.min) return option.min;
  if (number > option.max) return option.max;
  return static_cast<int32_t>(number);
}
