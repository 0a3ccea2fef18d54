// The seam between the generic converter and the document format. Every format folder (format/)
// defines these functions; nothing outside it knows the format's rule. Pure code: no Windows
// headers, so the format also builds natively for sanitizers and fuzzing.
#ifndef CONVERT_FORMAT_H
#define CONVERT_FORMAT_H

#include <stddef.h>
#include <stdint.h>

// What the probe answers for the `length` bytes at `data`: true to claim the document.
bool ProbeClaims(const uint8_t* data, uint32_t length);

// True when the `length` bytes at `data` are a document of the format; `*body_start` is then the
// offset of its body, at most `length`. The body is what the rule maps into text.
bool FindBody(const uint8_t* data, uint32_t length, uint32_t* body_start);

// The plain rule, which every format has (format/rule.cpp), written for reading, not for speed:
// the exact length of the text that `length` body bytes map to with `tab_width`, reckoned without
// wrap-around and false when it does not fit in 32 bits; and the mapping, which writes exactly
// `text_length` bytes into `out`, what ReferenceTextLength gave for the same body and tab width.
bool ReferenceTextLength(const uint8_t* body, uint32_t length, uint32_t tab_width,
                         uint32_t* text_length);
void ReferenceMapText(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
                      uint32_t text_length);

// One way of applying the rule. `runs_here` is null for a way that every processor runs, else it
// tells whether this one does (a way that needs instructions beyond the build's baseline).
struct TextRule {
  const char* name;
  bool (*text_length)(const uint8_t* body, uint32_t length, uint32_t tab_width,
                      uint32_t* text_length);
  void (*map_text)(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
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
bool FastTextLength(const uint8_t* body, uint32_t length, uint32_t tab_width,
                    uint32_t* text_length);
void FastMapText(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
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
