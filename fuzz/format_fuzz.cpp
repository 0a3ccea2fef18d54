// Fuzz target for the format: the probe's test and the body's place, the text's length and the
// mapping. Every way of applying the rule that this processor runs, each way of the fast code
// whatever this processor would choose, must agree with the plain rule, write exactly the text's
// length, and every document the converter takes must be one the probe claims.
//
// Input: 4 bytes of tab width (little-endian, any value up to 2^32 - 1), then the document.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "convert/text_rules.h"
#include "fuzz/fuzz_check.h"

// Texts up to this size are mapped; larger ones (huge tab widths) only have their length checked.
static const uint32_t kMaxMappedText = 1u << 18;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size - 4 > UINT32_MAX) return 0;
  uint32_t tab_width = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                       static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  const uint8_t* document = data + 4;
  uint32_t length = static_cast<uint32_t>(size - 4);

  uint32_t body_start = 0;
  if (!FindBody(document, length, &body_start)) return 0;
  FUZZ_CHECK(body_start <= length);
  FUZZ_CHECK(ProbeClaims(document, length));

  static const std::vector<TextRule> rules = TextRulesHere();

  // The same length, or the same refusal of a length past 32 bits.
  const uint8_t* body = document + body_start;
  uint32_t body_length = length - body_start;
  uint32_t expected_length = 0;
  bool fits = ReferenceTextLength(body, body_length, tab_width, &expected_length);
  for (const TextRule& rule : rules) {
    uint32_t text_length = 0;
    FUZZ_CHECK(rule.text_length(body, body_length, tab_width, &text_length) == fits);
    if (fits) FUZZ_CHECK(text_length == expected_length);
  }
  if (!fits || expected_length > kMaxMappedText) return 0;

  // The same bytes, written into a block of exactly the text's size, so that the sanitizer sees
  // any write past it.
  uint8_t* expected = new uint8_t[expected_length];
  ReferenceMapText(body, body_length, tab_width, expected, expected_length);
  for (const TextRule& rule : rules) {
    uint8_t* text = new uint8_t[expected_length];
    rule.map_text(body, body_length, tab_width, text, expected_length);
    FUZZ_CHECK(memcmp(text, expected, expected_length) == 0);
    delete[] text;
  }
  delete[] expected;
  return 0;
}
