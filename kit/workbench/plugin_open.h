// Opening the plug-in under test as the reader does, with every reason it cannot be had named.
#ifndef KIT_WORKBENCH_PLUGIN_OPEN_H
#define KIT_WORKBENCH_PLUGIN_OPEN_H

#include <string>

#include "kit/reader/stand_in_reader.h"
#include "kit/workbench/arguments.h"

// Loads the DLL named by the first positional argument and calls its entry. With --lang-dir and
// --lang, the reader's half names that directory and language and the language switch is on.
// Gives kExitOk, or, with the reason printed, kExitBadInput for wrong options or a file that is
// no loadable plug-in, and kExitFindings when the plug-in's own code fails at load (DllMain
// refuses, the entry gives no usable descriptor).
int OpenPlugin(const Arguments& arguments, StandInReader* reader);

// Only the DLL named by `path`, with the guards in place but nothing of its code run beyond
// DllMain. Same exit codes.
int OpenModule(const Arguments& arguments, const std::string& path, StandInReader* reader);

// Checks that --lang-dir and --lang come together and that the plug-in can search the directory.
bool CheckLanguageOptions(const Arguments& arguments);

// "" when the plug-in can use `path` (its buffers hold MAX_PATH characters with the NUL), else
// the message saying how long it is.
std::string PathLengthProblem(const std::string& path);

// "" when the plug-in can search `dir` for its language files (its DIR\*.lng fits the plug-in's
// buffer, by the plug-in's own rule), else the message saying how long the pattern is.
std::string LanguageDirProblem(const std::string& dir);

// Whether the callback slot is set; otherwise prints that the plug-in has none.
bool HasCallback(const Arguments& arguments, const void* callback, const char* name);

#endif
