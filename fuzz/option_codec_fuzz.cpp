// Fuzz target for the option codec: any 268 bytes parse into values within their ranges, and
// storing the parsed state and parsing it again gives the same state.
//
// Input: up to 268 bytes of the stored form; a shorter input is followed by zero bytes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "fuzz/fuzz_check.h"
#include "options/option_codec.h"

static void CheckRanges(const OptionState& s) {
  FUZZ_CHECK(memchr(s.edit_text, '\0', kEditTextSize) != NULL);
  FUZZ_CHECK(s.radio_choice == 1 || s.radio_choice == 2);
  FUZZ_CHECK(s.check_state == 0 || s.check_state == 1);
  FUZZ_CHECK(s.combo_index >= 0 && s.combo_index <= 2);
}

static bool SameState(const OptionState& a, const OptionState& b) {
  return strcmp(a.edit_text, b.edit_text) == 0 && a.radio_choice == b.radio_choice &&
         a.check_state == b.check_state && a.combo_index == b.combo_index;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Heap blocks of exactly the buffer's size, so the sanitizer sees any access past them.
  char* values = new char[kOptionValuesSize];
  memset(values, 0, kOptionValuesSize);
  memcpy(values, data, size < kOptionValuesSize ? size : kOptionValuesSize);

  OptionState parsed;
  memset(&parsed, 0x5A, sizeof parsed);
  ParseOptionText(values, &parsed);
  CheckRanges(parsed);

  // The text is field 1, cut to 255 characters; field 1 ends at the first NUL or the buffer's end.
  const void* nul = memchr(values, '\0', kOptionValuesSize);
  size_t field_length = nul ? static_cast<const char*>(nul) - values : kOptionValuesSize;
  if (field_length > kEditTextSize - 1) field_length = kEditTextSize - 1;
  FUZZ_CHECK(strlen(parsed.edit_text) == field_length);
  FUZZ_CHECK(memcmp(parsed.edit_text, values, field_length) == 0);

  // Storing writes four fields within 264 bytes and nothing behind the fourth NUL.
  char* stored = new char[kOptionValuesSize];
  memset(stored, 0xA5, kOptionValuesSize);
  StoreOptionText(parsed, stored);
  uint32_t end = 0;
  for (int field = 0; field < 4; ++field) {
    const void* field_nul = memchr(stored + end, '\0', kOptionValuesSize - end);
    FUZZ_CHECK(field_nul != NULL);
    end = static_cast<uint32_t>(static_cast<const char*>(field_nul) - stored) + 1;
  }
  FUZZ_CHECK(end <= 264);
  for (uint32_t i = end; i < kOptionValuesSize; ++i) FUZZ_CHECK(stored[i] == '\xA5');

  OptionState reparsed;
  memset(&reparsed, 0x3C, sizeof reparsed);
  ParseOptionText(stored, &reparsed);
  FUZZ_CHECK(SameState(reparsed, parsed));

  delete[] stored;
  delete[] values;
  return 0;
}
