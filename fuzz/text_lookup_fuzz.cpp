// Fuzz target for the entry lookup: any language text, any identifier, any buffer size of at
// least 1. The count stays below the buffer size, the text stored is NUL-terminated right behind
// it, and a text is only ever found behind a CR LF followed by the identifier's key.
//
// Input: 4 bytes of identifier and 4 bytes that choose the buffer size (little-endian), then the
// language text. The size is small (1 to 64) when the top bit is clear, else up to 2^31 - 1.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "fuzz/fuzz_check.h"
#include "lang/text_lookup.h"

static uint32_t ReadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static int32_t BufferSize(uint32_t choice) {
  int32_t max = (choice & 0x80000000u) ? static_cast<int32_t>(choice & 0x7FFFFFFFu)
                                       : static_cast<int32_t>(choice % 64);
  return max < 1 ? 1 : max;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  int32_t text_id = static_cast<int32_t>(ReadWord(data));
  int32_t max = BufferSize(ReadWord(data + 4));

  // The language text as the loader gives it: the bytes and a NUL, in a block of exactly that size.
  size_t text_size = size - 8;
  char* text = new char[text_size + 1];
  memcpy(text, data + 8, text_size);
  text[text_size] = '\0';

  // A value stores at most as many characters as the text holds, so a buffer of the text's length
  // plus 1 is all that a lookup may touch, even when `max` says more: the sanitizer then sees any
  // write past what the lookup may use.
  size_t usable = strlen(text) + 1;
  size_t out_size = static_cast<size_t>(max) < usable ? static_cast<size_t>(max) : usable;
  char* out = new char[out_size];
  memset(out, 'x', out_size);

  int32_t stored = LookupText(text, text_id, out, max);
  FUZZ_CHECK(stored >= 0 && stored <= max - 1);
  FUZZ_CHECK(static_cast<size_t>(stored) < out_size);
  FUZZ_CHECK(out[stored] == '\0');
  FUZZ_CHECK(strlen(out) == static_cast<size_t>(stored));
  if (stored > 0) {
    char key[20];
    snprintf(key, sizeof key, "\r\n%d=", static_cast<int>(text_id));
    FUZZ_CHECK(strstr(text, key) != NULL);
  }

  delete[] out;
  delete[] text;
  return 0;
}
