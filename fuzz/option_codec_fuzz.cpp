// Fuzz target for the option codec: any 268 bytes parse into values within their ranges, and
// storing the parsed state and parsing it again gives the same state; for the options of the
// option table and for the tests' table, which has integers.
//
// Input: up to 268 bytes of the stored form; a shorter input is followed by zero bytes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "fuzz/fuzz_check.h"
#include "options/option_codec.h"
#include "tests/support/test_option_table.h"

static void CheckRanges(const OptionTable& table, const OptionValue* s) {
  for (int32_t field = 1; field <= table.count; ++field) {
    const OptionSpec& option = OptionOfField(table, field);
    const OptionValue& value = s[field - 1];
    FUZZ_CHECK(memchr(value.text, '\0', kOptionTextSize) != NULL);
    switch (option.kind) {
      case OptionKind::kText:
        break;
      case OptionKind::kRadioPair:
        FUZZ_CHECK(value.number == 1 || value.number == 2);
        break;
      case OptionKind::kCheckBox:
        FUZZ_CHECK(value.number == 0 || value.number == 1);
        break;
      case OptionKind::kList:
        FUZZ_CHECK(value.number >= 0 && value.number < option.item_count);
        break;
      case OptionKind::kInteger:
        FUZZ_CHECK(value.number >= option.min && value.number <= option.max);
        break;
    }
  }
}

static bool SameState(int32_t count, const OptionValue* a, const OptionValue* b) {
  for (int32_t i = 0; i < count; ++i) {
    if (strcmp(a[i].text, b[i].text) != 0) return false;
    if (a[i].number != b[i].number) return false;
  }
  return true;
}

// The field that begins at `at` ends at its NUL or at the buffer's end; gives its length.
static size_t FieldLength(const char* values, size_t at) {
  const void* nul = memchr(values + at, '\0', kOptionValuesSize - at);
  return nul ? static_cast<const char*>(nul) - (values + at) : kOptionValuesSize - at;
}

static void CheckTable(const OptionTable& table, const char* values) {
  OptionValue* parsed = new OptionValue[table.count];
  memset(parsed, 0x5A, sizeof(OptionValue) * table.count);
  ParseOptionText(table, values, parsed);
  CheckRanges(table, parsed);

  // A text is its field, cut to 255 characters; each field ends at its NUL or the buffer's end,
  // and past the end every field is empty.
  size_t at = 0;
  for (int32_t field = 1; field <= table.count; ++field) {
    size_t length = at < kOptionValuesSize ? FieldLength(values, at) : 0;
    if (OptionOfField(table, field).kind == OptionKind::kText) {
      size_t kept = length > kOptionTextSize - 1 ? kOptionTextSize - 1 : length;
      FUZZ_CHECK(strlen(parsed[field - 1].text) == kept);
      FUZZ_CHECK(kept == 0 || memcmp(parsed[field - 1].text, values + at, kept) == 0);
    }
    at += length + 1;
  }

  // Storing writes one field per option within the longest stored form, and nothing behind the
  // last NUL.
  char* stored = new char[kOptionValuesSize];
  memset(stored, 0xA5, kOptionValuesSize);
  StoreOptionText(table, parsed, stored);
  uint32_t end = 0;
  for (int32_t field = 0; field < table.count; ++field) {
    const void* field_nul = memchr(stored + end, '\0', kOptionValuesSize - end);
    FUZZ_CHECK(field_nul != NULL);
    end = static_cast<uint32_t>(static_cast<const char*>(field_nul) - stored) + 1;
  }
  FUZZ_CHECK(end <= LongestStoredForm(table));
  for (uint32_t i = end; i < kOptionValuesSize; ++i) FUZZ_CHECK(stored[i] == '\xA5');

  OptionValue* reparsed = new OptionValue[table.count];
  memset(reparsed, 0x3C, sizeof(OptionValue) * table.count);
  ParseOptionText(table, stored, reparsed);
  FUZZ_CHECK(SameState(table.count, reparsed, parsed));

  delete[] reparsed;
  delete[] stored;
  delete[] parsed;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Heap blocks of exactly the buffer's size, so the sanitizer sees any access past them.
  char* values = new char[kOptionValuesSize];
  memset(values, 0, kOptionValuesSize);
  memcpy(values, data, size < kOptionValuesSize ? size : kOptionValuesSize);
  CheckTable(kPluginOptions, values);
  CheckTable(kTestOptions, values);
  delete[] values;
  return 0;
}
