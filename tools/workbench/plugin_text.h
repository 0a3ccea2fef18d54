// Asking the plug-in's get_text for a text as the reader does, into a guarded buffer.
#ifndef TOOLS_WORKBENCH_PLUGIN_TEXT_H
#define TOOLS_WORKBENCH_PLUGIN_TEXT_H

#include <stdint.h>

#include <string>

#include "plugin/descriptor.h"

// The size of the buffer the reader hands get_text.
const int32_t kTextBufferSize = 1024;

// The text that get_text stores for `number`, read up to its NUL (or the buffer's end). The
// buffer ends right before an untouchable page, so a write past it stops the plug-in there.
// "" when the plug-in has no get_text.
std::string PluginText(const PluginDescriptor& d, int32_t use_language_file, int32_t number);

#endif
