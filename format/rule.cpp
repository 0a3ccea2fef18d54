// The test format: what a document is, and its rule written plainly, one byte at a time.
//
// A document is the profile's signature, compared byte for byte, followed by the body: any bytes,
// up to the end of the data. In the text a NUL becomes a space, a tab becomes `tab_width` spaces
// (nothing with tab width 0), and every other byte stays as it is. No body is damaged, so the rule
// never answers kFormatCorrupt; parsing keeps nothing but where the body starts.
#include "format/rule.h"

#include <string.h>

#include "convert/format.h"
#include "profile.h"

static const char kSignature[] = CONVERTER_SIGNATURE;
static const uint32_t kSignatureLength = sizeof kSignature - 1;

// A document too short to hold the signature is claimed as well: the reader has always been
// answered so, and the converter still declines it.
bool ProbeClaims(const uint8_t* data, uint32_t length) {
  return length < kSignatureLength || memcmp(data, kSignature, kSignatureLength) == 0;
}

FormatAnswer ParseDocument(const uint8_t* data, uint32_t length, FormatDocument* document) {
  if (length < kSignatureLength || memcmp(data, kSignature, kSignatureLength) != 0) {
    return kFormatForeign;
  }
  *document = FormatDocument{data, length, kSignatureLength, 0, 0, NULL};
  return kFormatDone;
}

void ReleaseDocument(FormatDocument*) {}

FormatAnswer ReferenceTextLength(FormatDocument* document, uint32_t tab_width,
                                 uint32_t* text_length) {
  uint64_t total = 0;
  for (uint32_t i = document->body_start; i < document->length; ++i) {
    total += document->data[i] == '\t' ? tab_width : 1;
  }
  if (total > UINT32_MAX) return kFormatTooLarge;
  *text_length = static_cast<uint32_t>(total);
  return kFormatDone;
}

void MapBodyPlainly(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out) {
  uint32_t j = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (body[i] == '\t') {
      for (uint32_t k = 0; k < tab_width; ++k) out[j++] = ' ';
    } else {
      out[j++] = body[i] == '\0' ? ' ' : body[i];
    }
  }
}

// The text's length follows from the body; it is a parameter for the formats that need it.
FormatAnswer ReferenceMapText(const FormatDocument& document, uint32_t tab_width, uint8_t* out,
                              uint32_t) {
  MapBodyPlainly(document.data + document.body_start, document.length - document.body_start,
                 tab_width, out);
  return kFormatDone;
}
