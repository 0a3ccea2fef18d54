// The test format's bytes: the signature and the mapping of the body into text. Pure code: no
// Windows headers, so it also builds natively for sanitizers and fuzzing.
#ifndef CONVERT_BODY_MAP_H
#define CONVERT_BODY_MAP_H

#include <stdint.h>

#include "profile.h"

// The profile's signature, which every document of the format begins with.
const uint32_t kSignatureLength = sizeof CONVERTER_SIGNATURE - 1;

// True when `length` is at least kSignatureLength and the data begins with the signature, compared
// byte for byte.
bool StartsWithSignature(const uint8_t* data, uint32_t length);

// The number of tab bytes (9) among `length` bytes.
uint32_t CountTabs(const uint8_t* body, uint32_t length);

// The size of the text block for a document of `length` bytes (signature included) whose body
// holds `tabs` tabs: length + tabs x (tab_width - 1), which is the mapped text plus 8 bytes.
// False when that does not fit in 32 bits.
bool TextBlockSize(uint32_t length, uint32_t tabs, uint32_t tab_width, uint32_t* size);

// Writes the body into `out`: NUL becomes a space, a tab becomes tab_width spaces, every other
// byte stays. `out_length` is the text's length, (length - tabs) + tabs x tab_width; nothing is
// written past it.
void MapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
             uint32_t out_length);

#endif
