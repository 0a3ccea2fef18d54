// The seam between the generic converter and the document format. Every format folder (format/)
// defines these functions; nothing outside it knows the format's rule. Pure code: no Windows
// headers, so the format also builds natively for sanitizers and fuzzing.
//
// The converter parses a document once and hands what parsing found to the steps after it: the
// text's exact length, then the mapping into a block of that length. No step parses or decodes
// again what an earlier one did; a step that finds the document damaged says so, and the
// converter refuses it.
#ifndef CONVERT_FORMAT_H
#define CONVERT_FORMAT_H

#include <stddef.h>
#include <stdint.h>

// What a step of the format answers.
enum FormatAnswer {
  kFormatDone,      // the step did its work
  kFormatForeign,   // not a document of the format (parsing only)
  kFormatCorrupt,   // a document of the format that is damaged: its text cannot be had
  kFormatTooLarge,  // the text is longer than fits in 32 bits (reckoning only)
};

// A document as ParseDocument found it. The converter reads `length` and `body_start`; the other
// findings are the format's, for its own later steps, and each format says what it keeps there.
struct FormatDocument {
  const uint8_t* data;   // the whole document, as the reader gave it
  uint32_t length;       // its bytes
  uint32_t body_start;   // where its body begins; `length` for a document without a body, which
                         // converts to an empty line. The block the reader is given holds the
                         // text and as many bytes more.
  uint32_t text_length;  // the text's length where the document tells it (a header's count)
  uint32_t pieces;       // how many pieces the text is kept in (records, chunks)
  void* state;           // anything more, in a block the format took; ReleaseDocument frees it
};

// What the probe answers for the `length` bytes at `data`: true to claim the document.
bool ProbeClaims(const uint8_t* data, uint32_t length);

// Parses the `length` bytes at `data`: kFormatDone with `*document` filled in, kFormatForeign or
// kFormatCorrupt. Every document parsed as done is later given to ReleaseDocument.
FormatAnswer ParseDocument(const uint8_t* data, uint32_t length, FormatDocument* document);

// Frees what ParseDocument and the steps after it took for the document (nothing, for most).
void ReleaseDocument(FormatDocument* document);

// The plain rule, which every format has (format/rule.cpp), written for reading, not for speed:
// the exact length of the document's text with `tab_width`, reckoned without wrap-around
// (kFormatTooLarge past 32 bits, or kFormatCorrupt); and the mapping, which writes exactly
// `text_length` bytes into `out`, what ReferenceTextLength gave for the same document and tab
// width, or answers kFormatCorrupt where the body turns out damaged (the bytes in `out` then do
// not count). The length may keep findings in the document for the mapping.
FormatAnswer ReferenceTextLength(FormatDocument* document, uint32_t tab_width,
                                 uint32_t* text_length);
FormatAnswer ReferenceMapText(const FormatDocument& document, uint32_t tab_width, uint8_t* out,
                              uint32_t text_length);

// One way of applying the rule. `runs_here` is null for a way that every processor runs, else it
// tells whether this one does (a way that needs instructions beyond the build's baseline).
struct TextRule {
  const char* name;
  FormatAnswer (*text_length)(FormatDocument* document, uint32_t tab_width, uint32_t* text_length);
  FormatAnswer (*map_text)(const FormatDocument& document, uint32_t tab_width, uint8_t* out,
                           uint32_t text_length);
  bool (*runs_here)();
};

const TextRule kPlainRule = {"the plain rule", ReferenceTextLength, ReferenceMapText, NULL};

// The fast code, where the format has it (format/fast_rule.cpp; the build then defines
// FORMAT_HAS_FAST_CODE as 1): the same rule, with the same answers as the plain one.
// FastTextLength and FastMapText are the converter's; where the fast code has more than one way,
// they choose the one that suits this processor and this body. kFastWays lists every way they may
// take, so that the tests and the fuzz target run each of them whatever this processor would
// choose.
#if FORMAT_HAS_FAST_CODE
FormatAnswer FastTextLength(FormatDocument* document, uint32_t tab_width, uint32_t* text_length);
FormatAnswer FastMapText(const FormatDocument& document, uint32_t tab_width, uint8_t* out,
                         uint32_t text_length);
extern const TextRule kFastWays[];
extern const size_t kFastWayCount;
const TextRule kConverterRule = {"the converter's choice", FastTextLength, FastMapText, NULL};
#else
const TextRule kConverterRule = kPlainRule;
const TextRule* const kFastWays = NULL;
const size_t kFastWayCount = 0;
#endif

#endif
