// The kit's one crash handler, for every tool that calls a plug-in: a vectored exception handler,
// first in line, so that a crash filter the plug-in installs cannot take the report over, and the
// unhandled-exception filter, for what nothing else handled. A fault that ends a program and lies
// outside the system's DLLs (which catch some faults of theirs on purpose, a bad pointer handed to
// them) goes to the tool's answer at once; any other fault that nobody handles, in the end. The
// answer names the callback that ran in the tool's words: the workbench's reports the crash and
// ends its worker, the reader window's ends the call and goes on.
#ifndef KIT_SHARED_CRASH_HANDLER_H
#define KIT_SHARED_CRASH_HANDLER_H

#include <stddef.h>
#include <windows.h>

// A tool's answer to a crash; `last_chance` when no handler took the fault on its way. It ends the
// process, or sends the thread on elsewhere (through exception->ContextRecord) and gives
// EXCEPTION_CONTINUE_EXECUTION, or leaves the fault to whoever comes next with
// EXCEPTION_CONTINUE_SEARCH (at the last chance: the system, which ends the process).
typedef LONG (*CrashAnswer)(EXCEPTION_POINTERS* exception, bool last_chance);

// Installs the handler, once per process; each call sets the answer.
void InstallCrashHandler(CrashAnswer answer);

// Names the plug-in's image `name` in what the handler describes (the reader window loads a copy
// of the DLL, under a name of its own).
void NamePluginImage(HMODULE module, const char* name);

// "plugin.dll+0x1a2b" for a code address, or the bare address outside every module, in `size`
// bytes with the NUL.
void DescribeCodeAddress(const void* address, char* out, size_t size);

// "crash: exception 0xC0000005 at plugin.dll+0x1a2b", then `place` (" in convert").
void DescribeCrash(const EXCEPTION_RECORD* record, const char* place, char* out, size_t size);

// For an access violation, how the code touched which address ("the code wrote to address
// 0x00000010"); false for any other fault.
bool DescribeAccess(const EXCEPTION_RECORD* record, char* out, size_t size);

#endif
