// Fuzz target for the format: the probe's test and the parse, the text's length and the mapping.
// Every way of applying the rule that this processor runs, each way of the fast code whatever this
// processor would choose, must agree with the plain rule, in its text and in its refusals, write
// exactly the text's length, and every document the converter takes must be one the probe claims.
//
// Input: 4 bytes of tab width (little-endian, any value up to 2^32 - 1), then the document.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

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

  FormatDocument parsed;
  const FormatAnswer parse = ParseDocument(document, length, &parsed);
  FUZZ_CHECK(parse == kFormatDone || parse == kFormatForeign || parse == kFormatCorrupt);
  if (parse != kFormatDone) return 0;
  FUZZ_CHECK(parsed.body_start <= length);
  FUZZ_CHECK(ProbeClaims(document, length));

  static const std::vector<TextRule> rules = TextRulesHere();

  // The same length, or the same refusal: damaged, or past 32 bits. Each way reckons on a parse of
  // its own, as the converter would, since a way may keep findings in it for its mapping.
  std::vector<FormatDocument> documents(rules.size());
  for (FormatDocument& d : documents)
    FUZZ_CHECK(ParseDocument(document, length, &d) == kFormatDone);
  uint32_t expected_length = 0;
  const FormatAnswer reckoned = ReferenceTextLength(&parsed, tab_width, &expected_length);
  FUZZ_CHECK(reckoned == kFormatDone || reckoned == kFormatCorrupt || reckoned == kFormatTooLarge);
  for (size_t i = 0; i < rules.size(); ++i) {
    uint32_t text_length = 0;
    FUZZ_CHECK(rules[i].text_length(&documents[i], tab_width, &text_length) == reckoned);
    if (reckoned == kFormatDone) FUZZ_CHECK(text_length == expected_length);
  }

  // The same bytes, or the same refusal, written into a block of exactly the text's size, so that
  // the sanitizer sees any write past it.
  if (reckoned == kFormatDone && expected_length <= kMaxMappedText) {
    uint8_t* expected = new uint8_t[expected_length];
    const FormatAnswer mapped = ReferenceMapText(parsed, tab_width, expected, expected_length);
    FUZZ_CHECK(mapped == kFormatDone || mapped == kFormatCorrupt);
    for (size_t i = 0; i < rules.size(); ++i) {
      uint8_t* text = new uint8_t[expected_length];
      FUZZ_CHECK(rules[i].map_text(documents[i], tab_width, text, expected_length) == mapped);
      if (mapped == kFormatDone) FUZZ_CHECK(memcmp(text, expected, expected_length) == 0);
      delete[] text;
    }
    delete[] expected;
  }
  for (FormatDocument& d : documents) ReleaseDocument(&d);
  ReleaseDocument(&parsed);
  return 0;
}
