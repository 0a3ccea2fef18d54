// The probe and the converter behind the descriptor's probe and convert slots: what every
// converter shares. What a document is and how its body becomes text is the format's
// (convert/format.h, format/).
#include "convert/converter.h"

#include "contract/entry_state.h"
#include "convert/format.h"
#include "options/options.h"

// Zero at load; written only when a document with a body has been converted.
TextPositions text_positions;

int32_t WINAPI ProbeFormat(const uint8_t* data, uint32_t length, uint32_t) {
  return ProbeClaims(data, length) ? kProbeClaimed : kProbeDeclined;
}

// The text for a document without a body: CR LF in a block of 5 bytes, the last three unset.
static int32_t GiveEmptyLine(char** out_text, int32_t* out_length, int32_t result) {
  char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, 5));
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  block[0] = '\r';
  block[1] = '\n';
  *out_text = block;
  *out_length = 2;
  return result;
}

// Converts a parsed document: its text's length, one block of the final size, the mapping, and
// the reader's recoding. The block holds the text and as many bytes more as the body starts from
// the document's beginning: the reader has always been given a block of that size. A size beyond
// 32 bits is refused like a failed allocation; a damaged document like a foreign one, with the
// empty line, and its block, if it had one, freed.
static int32_t ConvertDocument(FormatDocument* document, char** out_text, int32_t* out_length,
                               uint32_t tab_width) {
  if (document->body_start == document->length) {
    return GiveEmptyLine(out_text, out_length, kConverted);
  }
  uint32_t text_size = 0;
  FormatAnswer answer = kConverterRule.text_length(document, tab_width, &text_size);
  if (answer == kFormatDone &&
      static_cast<uint64_t>(text_size) + document->body_start > UINT32_MAX) {
    answer = kFormatTooLarge;
  }
  if (answer == kFormatCorrupt) return GiveEmptyLine(out_text, out_length, kNotThisFormat);
  char* block = NULL;
  if (answer == kFormatDone) {
    block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, text_size + document->body_start));
  }
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  if (kConverterRule.map_text(*document, tab_width, reinterpret_cast<uint8_t*>(block), text_size) !=
      kFormatDone) {
    GlobalFree(block);
    return GiveEmptyLine(out_text, out_length, kNotThisFormat);
  }
  int32_t text_length = static_cast<int32_t>(text_size);

  // The reader settles the text code once, then recodes the text in place.
  PluginDescriptor& d = plugin_descriptor;
  if (*d.text_code == -1) *d.text_code = d.HostDetectCode(block, text_length);
  int32_t recoded_length = d.HostRecode(block, text_length, block, *d.text_code);

  *out_length = recoded_length;
  text_positions.text_end = static_cast<uint32_t>(recoded_length);
  text_positions.text_middle = text_positions.text_end >> 1;
  *out_text = block;
  return kConverted;
}

int32_t WINAPI ConvertText(const uint8_t* data, int32_t length, char** out_text,
                           int32_t* out_length, uint32_t tab_width, uint32_t) {
  ParseOptionValues();
  FormatDocument document;
  if (length < 0 || ParseDocument(data, static_cast<uint32_t>(length), &document) != kFormatDone) {
    return GiveEmptyLine(out_text, out_length, kNotThisFormat);
  }
  int32_t result = ConvertDocument(&document, out_text, out_length, tab_width);
  ReleaseDocument(&document);
  return result;
}
