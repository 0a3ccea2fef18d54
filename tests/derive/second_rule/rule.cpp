// A second format, for the derivation test: a document is the profile's signature and a body of
// 16-bit little-endian units, and each unit becomes its low byte (a last odd byte is dropped). So
// the text is half the body, NULs stay NULs, and the tab width does not matter. It has the plain
// rule only: no fast code. Its sample is a whole document, so it begins with the signature that
// the derivation test gives its project, `<<QXZ-doc>>`.
#include <string.h>

#include "convert/format.h"
#include "profile.h"

static const char kSignature[] = CONVERTER_SIGNATURE;
static const uint32_t kSignatureLength = sizeof kSignature - 1;

bool ProbeClaims(const uint8_t* data, uint32_t length) {
  FormatDocument document;
  return ParseDocument(data, length, &document) == kFormatDone;
}

FormatAnswer ParseDocument(const uint8_t* data, uint32_t length, FormatDocument* document) {
  if (length < kSignatureLength || memcmp(data, kSignature, kSignatureLength) != 0) {
    return kFormatForeign;
  }
  *document = FormatDocument{data, length, kSignatureLength, 0, 0, NULL};
  return kFormatDone;
}

void ReleaseDocument(FormatDocument*) {}

FormatAnswer ReferenceTextLength(FormatDocument* document, uint32_t, uint32_t* text_length) {
  *text_length = (document->length - document->body_start) / 2;
  return kFormatDone;
}

FormatAnswer ReferenceMapText(const FormatDocument& document, uint32_t, uint8_t* out,
                              uint32_t text_length) {
  const uint8_t* body = document.data + document.body_start;
  for (uint32_t i = 0; i < text_length; ++i) out[i] = body[2 * i];
  return kFormatDone;
}
