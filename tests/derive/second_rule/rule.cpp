// A second format, for the derivation test: a document is the profile's signature and a body of
// 16-bit little-endian units, and each unit becomes its low byte (a last odd byte is dropped). So
// the text is half the body, NULs stay NULs, and the tab width does not matter. It has the plain
// rule only: no fast code.
#include <string.h>

#include "convert/format.h"
#include "profile.h"

static const char kSignature[] = CONVERTER_SIGNATURE;
static const uint32_t kSignatureLength = sizeof kSignature - 1;

bool ProbeClaims(const uint8_t* data, uint32_t length) {
  uint32_t body_start = 0;
  return FindBody(data, length, &body_start);
}

bool FindBody(const uint8_t* data, uint32_t length, uint32_t* body_start) {
  if (length < kSignatureLength || memcmp(data, kSignature, kSignatureLength) != 0) return false;
  *body_start = kSignatureLength;
  return true;
}

bool ReferenceTextLength(const uint8_t*, uint32_t length, uint32_t, uint32_t* text_length) {
  *text_length = length / 2;
  return true;
}

void ReferenceMapText(const uint8_t* body, uint32_t, uint32_t, uint8_t* out, uint32_t text_length) {
  for (uint32_t i = 0; i < text_length; ++i) out[i] = body[2 * i];
}
