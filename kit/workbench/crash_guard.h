// The worker's guard against the plug-in it runs: a crash inside the plug-in (the kit's crash
// handler, kit/shared/crash_handler.h), or an end of the thread that calls it, becomes one clear
// message and a named exit code (see verbs.h). Every other end of the process is judged by the
// parent from the run record (self_run.h).
#ifndef KIT_WORKBENCH_CRASH_GUARD_H
#define KIT_WORKBENCH_CRASH_GUARD_H

#include <stdint.h>
#include <windows.h>

#include "kit/shared/running_callback.h"

// From here on a crash prints what happened and where, and ends the process with kExitCrash.
// `verb` names the run in messages.
void InstallCrashGuard(const char* verb);

// A thread that reports an end of this thread (the plug-in's ExitThread) as an end of the
// process, with the callback that ran, and ends the process with kExitCrash. Started before the
// plug-in is loaded.
void WatchThisThread();

// Names the bytes of the document that the running callback was given (NULL: none), so that a
// write into them is reported as such.
void NameDocument(const void* document, size_t size);

#endif
