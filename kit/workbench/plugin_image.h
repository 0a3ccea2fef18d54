// Looking at a loaded plug-in from outside: whether an address lies in its image, and whether a
// pointer that it handed over can be read.
#ifndef KIT_WORKBENCH_PLUGIN_IMAGE_H
#define KIT_WORKBENCH_PLUGIN_IMAGE_H

#include <stddef.h>
#include <windows.h>

#include <string>

#include "kit/shared/plugin_calls.h"

// Whether `address` lies inside the image of `module`.
bool IsInModule(HMODULE module, const void* address);

// Why ReadText fails for `text`: "is null", "does not point to readable memory" or "is longer
// than `limit` characters"; "" when it does not.
std::string TextProblem(const char* text, size_t limit);

#endif
