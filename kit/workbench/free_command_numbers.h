// The numbers that a new command of a plug-in may take, learnt from its DLL: a command's number N
// is a text that get_text serves, whose string N + kTextIdOffset is also the caption of the
// command's dialog, so neither may be in use yet.
#ifndef KIT_WORKBENCH_FREE_COMMAND_NUMBERS_H
#define KIT_WORKBENCH_FREE_COMMAND_NUMBERS_H

#include <windows.h>

#include <string>

#include "kit/contract/descriptor.h"

// "4 to 9, 18 to 49, 57 to 64525": the numbers N above 0 that get_text does not serve and whose
// string N + kTextIdOffset (a string's identifier is at most 65535) is not in `module`'s string
// table, in ascending runs.
std::string FreeCommandNumbers(const PluginDescriptor& d, HMODULE module);

#endif
