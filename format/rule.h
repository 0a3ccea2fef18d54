// The test format's plain mapping of a body, shared by the plain rule and by the fast code, which
// leaves the bytes behind its last block to it.
#ifndef FORMAT_RULE_H
#define FORMAT_RULE_H

#include <stdint.h>

// Maps the `length` body bytes at `body` into `out`: a NUL becomes a space, a tab `tab_width`
// spaces, every other byte stays.
void MapBodyPlainly(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out);

#endif
