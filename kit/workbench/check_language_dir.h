// The language file of the checks: every text of the plug-in's template with a mark behind it,
// in a temporary directory of its own.
#ifndef KIT_WORKBENCH_CHECK_LANGUAGE_DIR_H
#define KIT_WORKBENCH_CHECK_LANGUAGE_DIR_H

#include <string>

#include "kit/workbench/arguments.h"

// Writes the marked language file, with the identity line of the plug-in, into a fresh
// temporary directory named in `language_dir`. Only the DLL's resources are read: none of its
// code runs here. A plug-in without a title has no identity line: `language_dir` stays empty
// and `no_identity` says why. False, with the message printed, when the file cannot be written.
bool PrepareLanguageDir(const Arguments& arguments, std::string* language_dir,
                        std::string* no_identity);

// Removes the directory and its file.
void RemoveLanguageDir(const std::string& dir);

#endif
