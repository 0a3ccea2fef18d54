// Fuzz target for the entry lookup: any language text, any identifier, any buffer size of at
// least 1. The answer must be the one that the rule gives, worked out here by plain means: the
// first line behind a CR LF that begins with the identifier's key holds the value, and the value
// is copied piece by piece (a character, or an escape turned into CR LF) while fewer than the
// buffer size have been consumed and the piece fits whole with the NUL.
//
// Input: 4 bytes of identifier and 4 bytes that choose the buffer size (little-endian), then the
// language text. The size is small (1 to 64) when the top bit is clear, else up to 2^31 - 1.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/contract/text_lookup.h"

static uint32_t ReadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static int32_t BufferSize(uint32_t choice) {
  int32_t max = (choice & 0x80000000u) ? static_cast<int32_t>(choice & 0x7FFFFFFFu)
                                       : static_cast<int32_t>(choice % 64);
  return max < 1 ? 1 : max;
}

// The value of the entry for `text_id`, up to its line end; false when no line matches.
static bool FindValue(const std::string& text, int32_t text_id, std::string* value) {
  const std::string key = "\r\n" + std::to_string(text_id) + "=";
  size_t at = text.find(key);
  if (at == std::string::npos) return false;
  size_t begin = at + key.size();
  size_t end = text.find("\r\n", begin);
  *value = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  return true;
}

// What the lookup stores: `consumed` counts the value's characters read, an escape four of them
// for the two characters CR LF.
static std::string ExpectedText(const std::string& text, int32_t text_id, int32_t max) {
  std::string value;
  std::string out;
  if (!FindValue(text, text_id, &value)) return out;
  int64_t consumed = 0;
  while (consumed < max && static_cast<size_t>(consumed) < value.size()) {
    bool escape = value.compare(static_cast<size_t>(consumed), 4, "\\r\\n") == 0;
    int64_t piece = escape ? 2 : 1;
    if (static_cast<int64_t>(out.size()) + piece > max - 1) break;
    out += escape ? std::string("\r\n") : value.substr(static_cast<size_t>(consumed), 1);
    consumed += escape ? 4 : 1;
  }
  return out;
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
  FUZZ_CHECK(stored >= 0 && static_cast<size_t>(stored) < out_size);
  FUZZ_CHECK(out[stored] == '\0');
  // The text ends at its first NUL, as the lookup reads it.
  FUZZ_CHECK(std::string(out, static_cast<size_t>(stored)) == ExpectedText(text, text_id, max));

  delete[] out;
  delete[] text;
  return 0;
}
