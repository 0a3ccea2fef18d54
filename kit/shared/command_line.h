// Building a command line that a child's CommandLineToArgvW (and its C runtime) splits back into
// exactly the arguments given.
#ifndef KIT_SHARED_COMMAND_LINE_H
#define KIT_SHARED_COMMAND_LINE_H

#include <string>

// `argument` in double quotes, with its quotes escaped and the backslashes before them (and
// before the closing quote) doubled, so a trailing backslash stays a backslash.
std::string QuoteArgument(const std::string& argument);
std::wstring QuoteArgument(const std::wstring& argument);

#endif
