// The system's message for an error code, as the tools print it.
#ifndef KIT_SHARED_SYSTEM_MESSAGE_H
#define KIT_SHARED_SYSTEM_MESSAGE_H

#include <windows.h>

#include <string>

// The system's message for `code` on one line, with "(error N)" after it; a message's place for
// a file name reads "the file".
std::string SystemMessage(DWORD code);

#endif
