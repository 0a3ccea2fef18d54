// The test format's byte work: the signature and the mapping of the body into text. Pure code: no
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

// The length of the text that `length` body bytes map to: a NUL becomes a space, a tab becomes
// `tab_width` spaces, every other byte stays. False when it does not fit in 32 bits.
bool MappedLength(const uint8_t* body, uint32_t length, uint32_t tab_width, uint32_t* text_length);

// Writes the text of the body into `out`: exactly `text_length` bytes, what MappedLength gave for
// the same body and tab width, and nothing past them.
void MapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
             uint32_t text_length);

// The same rule written plainly, one byte at a time, for the tests and the fuzz target to compare
// the fast code with. MapBody itself maps its last bytes, and tabs wider than 16, this way.
bool ReferenceMappedLength(const uint8_t* body, uint32_t length, uint32_t tab_width,
                           uint32_t* text_length);
void ReferenceMapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
                      uint32_t text_length);

#endif
