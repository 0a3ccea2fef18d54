// The samples of check: the documents of the plug-in's format that the checks hand it.
#ifndef TOOLS_WORKBENCH_CHECK_SAMPLES_H
#define TOOLS_WORKBENCH_CHECK_SAMPLES_H

#include "tools/workbench/arguments.h"
#include "tools/workbench/check_list.h"

// The documents of the plug-in's format: --sample FILE, or the files that match the plug-in's
// file mask (patterns separated by ';') in --samples DIR or in "samples" beside the plug-in.
// False, with the message printed, when one cannot be read.
bool FindSamples(const Arguments& arguments, const PluginDescriptor& d, CheckContext* c);

// A sample that the converter declines and the probe claims, shorter than the plug-in needs to
// tell its documents (TellingLength), is a part of a document: bad input, not a fault of the
// plug-in. False, with the message printed, then. Calls the plug-in: run in a worker of its own.
bool SamplesAreDocuments(const Arguments& arguments, CheckContext* c);

#endif
