// What is out of order in a plug-in's descriptor as the entry gave it, found once for the two verbs
// that say so: info, which prints it, and check, whose entry check fails on it.
#ifndef KIT_WORKBENCH_DESCRIPTOR_PROBLEMS_H
#define KIT_WORKBENCH_DESCRIPTOR_PROBLEMS_H

#include <windows.h>

#include <string>
#include <vector>

#include "kit/contract/descriptor.h"

// The longest text of the descriptor that is read.
const size_t kLongestDescriptorText = 4096;

// One line for each problem, in the order of the descriptor's words: its size, name and fixed
// words, the option lists, the mask, the callbacks, the menu and the command table, with a text
// from get_text for the menu and for every command.
std::vector<std::string> DescriptorProblems(const PluginDescriptor& d, HMODULE module);

#endif
