// Looking at a loaded plug-in from outside: whether an address lies in its image, and whether a
// pointer that it handed over can be read.
#ifndef TOOLS_WORKBENCH_PLUGIN_IMAGE_H
#define TOOLS_WORKBENCH_PLUGIN_IMAGE_H

#include <stddef.h>
#include <windows.h>

#include <string>

// The most commands or options a plausible descriptor lists; a larger count is garbage.
const int kMostListed = 64;

// Whether `address` lies inside the image of `module`.
bool IsInModule(HMODULE module, const void* address);

// Whether `size` bytes from `address` are committed, readable memory.
bool IsReadable(const void* address, size_t size);

// The NUL-terminated text at `text`, read no further than `limit` bytes and no further than
// readable memory. False when `text` is null, unreadable, or has no NUL within the limit.
bool ReadText(const char* text, size_t limit, std::string* value);

// Why ReadText fails for `text`: "is null", "does not point to readable memory" or "is longer
// than `limit` characters"; "" when it does not.
std::string TextProblem(const char* text, size_t limit);

#endif
