// What every tool asks of a plug-in's descriptor in the same way: a text through get_text, the
// handler of a command, the option names, and what the probe's and the converter's results mean;
// and how long one call into the plug-in may take.
#ifndef KIT_SHARED_PLUGIN_CALLS_H
#define KIT_SHARED_PLUGIN_CALLS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "kit/contract/descriptor.h"
#include "kit/shared/memory_access.h"

// The most commands or options a plausible descriptor lists; a larger count is garbage.
const int kMostListed = 64;

// The text that get_text stores for `number`, read up to its NUL (or the buffer's end). The
// buffer ends right before an untouchable page, so a write past it stops the plug-in there; the
// call runs as the callback "get_text". "" when the plug-in has no get_text.
std::string PluginText(const PluginDescriptor& d, int32_t use_language_file, int32_t number);

// The handler of the command `command_id` in the descriptor's command table; NULL when the table
// is unreadable or has no such command.
ShowDialogCallback CommandHandler(const PluginDescriptor& d, int32_t command_id);

// The names of option_names, up to its empty name, as far as they can be read.
std::vector<std::string> OptionNames(const PluginDescriptor& d);

// What a result of the probe or of the converter means, in a word or two: "claimed",
// "declined"; "converted", "not this format", "out of memory"; or that the reader knows none.
const char* ProbeResultMeaning(int32_t result);
const char* ConvertResultMeaning(int32_t result);

// The NUL-terminated text at `text`, read no further than `limit` bytes and no further than
// readable memory. False when `text` is null, unreadable, or has no NUL within the limit.
bool ReadText(const char* text, size_t limit, std::string* value);

// The limit for one call into the plug-in: `fallback` seconds, or what the environment variable
// `variable` says (whole seconds, 1 to 86400), so that a test of a hang takes seconds.
uint32_t CallLimitSeconds(const char* variable, uint32_t fallback);

#endif
