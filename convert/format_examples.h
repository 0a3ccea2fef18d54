// What the format hands the rest of the project to test and measure with: documents of the format
// with the texts they give, documents it declines or finds damaged, and documents of any text
// size. Every format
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

// A kind of document, made with about `text_size` bytes of text: for the soak tests and the
// benchmark.
struct DocumentKind {
  std::string name;
  uint32_t tab_width;
  std::string (*make)(uint32_t text_size);
};

// Documents that convert, with their texts. The first has a text of several lines and serves
// where any document of the format will do.
std::vector<FormatExample> FormatExamples();

// A document whose text is `text`, with the tab width to convert it with: for tests that need a
// document of a given text. `text` is printable ASCII and CR LF line breaks.
FormatExample DocumentOfText(const std::string& text);

// Documents that are not of the format: the converter declines them. The first serves where any
// such document will do.
std::vector<std::string> ForeignDocuments();

// The format's smallest document: one without a body, which converts to an empty line.
std::string EmptyBodyDocument();

// Documents of the format that are damaged (a body cut short, a count that does not hold): the
// converter refuses them. There may be none, for a format whose every body is good.
std::vector<std::string> CorruptDocuments();

// Documents of the format, with tab widths, whose text, or the block that holds it, is more than
// a 32-bit reader can have: the converter refuses them. Their texts are empty. There may be none.
std::vector<FormatExample> OversizedExamples();

// The probe's answers, for the documents above and any whose answer is worth pinning.
std::vector<ProbeExample> ProbeExamples();

// At least one kind; the first is the plainest.
std::vector<DocumentKind> DocumentKinds();

// What the plain rule makes of `document` with `tab_width`: its answer, and its text where it is
// done.
struct PlainConversion {
  FormatAnswer answer;
  std::string text;
};

inline PlainConversion ConvertPlainly(const std::string& document, uint32_t tab_width) {
  FormatDocument parsed;
  PlainConversion result = {ParseDocument(reinterpret_cast<const uint8_t*>(document.data()),
                                          static_cast<uint32_t>(document.size()), &parsed),
                            std::string()};
  if (result.answer != kFormatDone) return result;
  uint32_t text_length = 0;
  if (parsed.body_start != parsed.length) {
    result.answer = ReferenceTextLength(&parsed, tab_width, &text_length);
  }
  if (result.answer == kFormatDone && text_length != 0) {
    result.text.assign(text_length, '\0');
    result.answer = ReferenceMapText(parsed, tab_width, reinterpret_cast<uint8_t*>(&result.text[0]),
                                     text_length);
  }
  if (result.answer != kFormatDone) result.text.clear();
  ReleaseDocument(&parsed);
  return result;
}

// The text that the plain rule gives for `document`, which must be of the format and fit.
inline std::string ReferenceText(const std::string& document, uint32_t tab_width) {
  return ConvertPlainly(document, tab_width).text;
}

// Where the body of `document` starts, as the format finds it (0 when it is not of the format).
inline uint32_t BodyStart(const std::string& document) {
  FormatDocument parsed;
  if (ParseDocument(reinterpret_cast<const uint8_t*>(document.data()),
                    static_cast<uint32_t>(document.size()), &parsed) != kFormatDone) {
    return 0;
  }
  const uint32_t body_start = parsed.body_start;
  ReleaseDocument(&parsed);
  return body_start;
}

#endif
