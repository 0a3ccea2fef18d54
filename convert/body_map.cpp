// Mapping a test-format body into the reader's text.
#include "convert/body_map.h"

#include <string.h>

static const uint8_t kSignature[kSignatureLength] = {'/', '/', 'm', 't', 'f', 'f', '/', '/'};

bool StartsWithSignature(const uint8_t* data, uint32_t length) {
  return length >= kSignatureLength && memcmp(data, kSignature, kSignatureLength) == 0;
}

uint32_t CountTabs(const uint8_t* body, uint32_t length) {
  uint32_t tabs = 0;
  for (uint32_t i = 0; i < length; ++i) tabs += body[i] == '\t';
  return tabs;
}

bool TextBlockSize(uint32_t length, uint32_t tabs, uint32_t tab_width, uint32_t* size) {
  // Reckoned in 64 bits: tabs < 2^32 and tab_width < 2^32, so nothing wraps here.
  uint64_t total = static_cast<uint64_t>(length) - tabs + static_cast<uint64_t>(tabs) * tab_width;
  if (total > UINT32_MAX) return false;
  *size = static_cast<uint32_t>(total);
  return true;
}

void MapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out) {
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t c = body[i];
    if (c == '\t') {
      memset(out, ' ', tab_width);
      out += tab_width;
    } else {
      *out++ = c == '\0' ? ' ' : c;
    }
  }
}
