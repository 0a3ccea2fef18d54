// Fuzz target for the format's byte work: the signature test, the text's length and the body
// mapping, each compared with the plain reference of the same rule.
//
// Input: 4 bytes of tab width (little-endian, any value up to 2^32 - 1), then the document.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "convert/body_map.h"
#include "fuzz/fuzz_check.h"

// Texts up to this size are mapped; larger ones (huge tab widths) only have their length checked.
static const uint32_t kMaxMappedText = 1u << 18;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size - 4 > UINT32_MAX) return 0;
  uint32_t tab_width = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                       static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  const uint8_t* document = data + 4;
  uint32_t length = static_cast<uint32_t>(size - 4);

  bool signed_document = StartsWithSignature(document, length);
  FUZZ_CHECK(signed_document == (length >= kSignatureLength &&
                                 memcmp(document, CONVERTER_SIGNATURE, kSignatureLength) == 0));
  if (!signed_document) return 0;

  // The same length, or the same refusal of a length past 32 bits.
  const uint8_t* body = document + kSignatureLength;
  uint32_t body_length = length - kSignatureLength;
  uint32_t text_length = 0;
  uint32_t expected_length = 0;
  bool fits = MappedLength(body, body_length, tab_width, &text_length);
  FUZZ_CHECK(fits == ReferenceMappedLength(body, body_length, tab_width, &expected_length));
  if (!fits) return 0;
  FUZZ_CHECK(text_length == expected_length);
  if (text_length > kMaxMappedText) return 0;

  // The same bytes, written into a block of exactly the text's size, so that the sanitizer sees
  // any write past it.
  uint8_t* text = new uint8_t[text_length];
  uint8_t* expected = new uint8_t[text_length];
  MapBody(body, body_length, tab_width, text, text_length);
  ReferenceMapBody(body, body_length, tab_width, expected, text_length);
  FUZZ_CHECK(memcmp(text, expected, text_length) == 0);
  delete[] expected;
  delete[] text;
  return 0;
}
