// Texts for the console and for JSON: escaped texts and code addresses.
#ifndef KIT_WORKBENCH_CONSOLE_TEXT_H
#define KIT_WORKBENCH_CONSOLE_TEXT_H

#include <windows.h>

#include <string>

#include "kit/shared/system_message.h"

// A text in double quotes, with CR, LF, tab, backslash, quote and other control bytes escaped.
std::string Shown(const std::string& text);

// A text as a JSON string.
std::string Json(const std::string& text);

// "plugin.dll+0x1a2b" for a code address, or the bare address outside every module, as the crash
// handler describes it.
std::string DescribeAddress(const void* address);

#endif
