// Joining a directory and a file name into a path that must fit a buffer. Pure code: no Windows
// headers, so it also builds natively for sanitizers.
#ifndef KIT_CONTRACT_PATH_JOIN_H
#define KIT_CONTRACT_PATH_JOIN_H

#include <stdint.h>

// Writes `dir`, a backslash and `name`, with a NUL, into `path`, a buffer of `size` bytes (at
// least 1). False, with nothing usable written and nothing written past `size`, when they would
// not fit.
bool JoinPath(const char* dir, const char* name, char* path, uint32_t size);

#endif
