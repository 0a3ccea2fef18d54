// What the format hands the rest of the project to test and measure with: documents of the format
// with the texts they give, documents it declines, and documents of any body size. Every format
// folder defines these (format/examples.cpp); the generic tests, the benchmark and the fuzz seeds
// take their documents and expected texts from here, or from the plain rule, never from a rule of
// their own. For the tests and the tools only: the plug-in does not link it.
#ifndef CONVERT_FORMAT_EXAMPLES_H
#define CONVERT_FORMAT_EXAMPLES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "convert/format.h"

// A document of the format, the tab width to convert it with, and the text it gives.
struct FormatExample {
  std::string name;
  std::string document;
  uint32_t tab_width;
  std::string text;
};

// A document and whether the probe claims it.
struct ProbeExample {
  std::string name;
  std::string document;
  bool claimed;
};

// A kind of document, made with a body of any size: for the soak tests and the benchmark.
struct DocumentKind {
  std::string name;
  uint32_t tab_width;
  std::string (*make)(uint32_t body_size);
};

// Documents that convert, with their texts. The first has a body of several lines and serves
// where any document of the format will do.
std::vector<FormatExample> FormatExamples();

// Documents that are not of the format: the converter declines them. The first serves where any
// such document will do.
std::vector<std::string> ForeignDocuments();

// A document of the format with an empty body, which converts to an empty line.
std::string EmptyBodyDocument();

// Documents of the format, with tab widths, whose text, or the block that holds it, is more than
// a 32-bit reader can have: the converter refuses them. Their texts are empty. There may be none.
std::vector<FormatExample> OversizedExamples();

// The probe's answers, for the documents above and any whose answer is worth pinning.
std::vector<ProbeExample> ProbeExamples();

// At least one kind; the first is the plainest.
std::vector<DocumentKind> DocumentKinds();

// The text that the plain rule gives for `document`, which must be of the format and fit.
inline std::string ReferenceText(const std::string& document, uint32_t tab_width) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(document.data());
  uint32_t body_start = 0;
  uint32_t text_length = 0;
  if (!FindBody(data, static_cast<uint32_t>(document.size()), &body_start)) return std::string();
  const uint32_t body_length = static_cast<uint32_t>(document.size()) - body_start;
  if (!ReferenceTextLength(data + body_start, body_length, tab_width, &text_length)) {
    return std::string();
  }
  std::string text(text_length, '\0');
  ReferenceMapText(data + body_start, body_length, tab_width, reinterpret_cast<uint8_t*>(&text[0]),
                   text_length);
  return text;
}

// Where the body of `document` starts, as the format finds it (0 when it is not of the format).
inline uint32_t BodyStart(const std::string& document) {
  uint32_t body_start = 0;
  FindBody(reinterpret_cast<const uint8_t*>(document.data()),
           static_cast<uint32_t>(document.size()), &body_start);
  return body_start;
}

#endif
