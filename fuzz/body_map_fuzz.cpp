// Fuzz target for the converter's byte work: the signature test, the tab count, the block size and
// the body mapping, run as the convert callback runs them.
//
// Input: 4 bytes of tab width (little-endian, any value up to 2^32 - 1), then the document.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "convert/body_map.h"
#include "fuzz/fuzz_check.h"

// Texts up to this size are mapped; larger ones (huge tab widths) only have their size checked.
static const uint64_t kMaxMappedText = 1u << 18;

// Checks `text` against the body byte by byte: each tab is `tab_width` spaces, each NUL a space,
// every other byte itself, in order, and nothing is left over.
static void CheckMapped(const uint8_t* body, uint32_t length, uint32_t tab_width,
                        const uint8_t* text, uint64_t text_length) {
  uint64_t j = 0;
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t c = body[i];
    if (c == '\t') {
      FUZZ_CHECK(j + tab_width <= text_length);
      for (uint32_t k = 0; k < tab_width; ++k) FUZZ_CHECK(text[j + k] == ' ');
      j += tab_width;
    } else {
      FUZZ_CHECK(j < text_length);
      FUZZ_CHECK(text[j] == (c == '\0' ? ' ' : c));
      ++j;
    }
  }
  FUZZ_CHECK(j == text_length);
  FUZZ_CHECK(memchr(text, '\0', text_length) == NULL);
  FUZZ_CHECK(memchr(text, '\t', text_length) == NULL);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size - 4 > UINT32_MAX) return 0;
  uint32_t tab_width = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                       static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  const uint8_t* document = data + 4;
  uint32_t length = static_cast<uint32_t>(size - 4);

  bool signed_document = StartsWithSignature(document, length);
  FUZZ_CHECK(signed_document ==
             (length >= kSignatureLength && memcmp(document, "//mtff//", kSignatureLength) == 0));
  if (!signed_document) return 0;

  const uint8_t* body = document + kSignatureLength;
  uint32_t body_length = length - kSignatureLength;
  uint32_t tabs = CountTabs(body, body_length);
  uint32_t expected_tabs = 0;
  for (uint32_t i = 0; i < body_length; ++i) expected_tabs += body[i] == '\t';
  FUZZ_CHECK(tabs == expected_tabs);

  // The block holds the text and 8 bytes more; a size past 32 bits is refused, never wrapped.
  uint64_t text_length =
      static_cast<uint64_t>(body_length - tabs) + static_cast<uint64_t>(tabs) * tab_width;
  uint32_t block_size = 0;
  bool fits = TextBlockSize(length, tabs, tab_width, &block_size);
  FUZZ_CHECK(fits == (text_length + kSignatureLength <= UINT32_MAX));
  if (!fits) return 0;
  FUZZ_CHECK(block_size == text_length + kSignatureLength);
  if (text_length > kMaxMappedText) return 0;

  // Exactly the text's size, so the sanitizer sees any write past it.
  uint8_t* text = new uint8_t[text_length];
  MapBody(body, body_length, tab_width, text, static_cast<uint32_t>(text_length));
  CheckMapped(body, body_length, tab_width, text, text_length);
  delete[] text;
  return 0;
}
