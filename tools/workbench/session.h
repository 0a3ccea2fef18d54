// What most verbs share: loading the plug-in as the reader does, reading and writing files, showing
// texts on a console, and turning a crash or a hang of the plug-in into a clear message.
#ifndef TOOLS_WORKBENCH_SESSION_H
#define TOOLS_WORKBENCH_SESSION_H

#include <stdint.h>
#include <windows.h>

#include <string>

#include "tools/reader/stand_in_reader.h"
#include "tools/workbench/arguments.h"

// Loads the DLL named by the first positional argument and calls its entry. With --lang-dir and
// --lang, the reader's half names that directory and language and the language switch is on.
// False, with the reason printed, when the options are wrong or the DLL or its entry cannot be had.
bool OpenPlugin(const Arguments& arguments, StandInReader* reader);

// Checks that --lang-dir and --lang come together and that the directory exists.
bool CheckLanguageOptions(const Arguments& arguments);

// The absolute form of `path`, so that a DLL is loaded from the file named and not from one of
// the same name on the search path.
std::string FullPath(const std::string& path);

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error);
bool IsDirectory(const std::string& path);

// The system's message for an error code, on one line.
std::string SystemMessage(DWORD code);

// A text in double quotes, with CR, LF, tab, backslash, quote and other control bytes escaped.
std::string Shown(const std::string& text);

// "mtffconv.dll+0x1a2b" for a code address, or the bare address outside every module.
std::string DescribeAddress(const void* address);

// From here on, a crash prints what happened and where, and ends the process with exit code 3.
// `verb` names the run in messages.
void InstallCrashReport(const char* verb);

// Ends the process with exit code 4 and a message when it is still running after `seconds`.
void StartWatchdog(uint32_t seconds);

#endif
