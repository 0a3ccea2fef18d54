// The reader window's watch on the ways a plug-in ends the process or the reader's thread: its
// imports of KERNEL32's ExitProcess, TerminateProcess and ExitThread and of the C runtime's exit,
// _exit, _Exit and abort lead to the guard (plugin_guard.h), which ends the call that runs, also
// when the plug-in fetches them with GetProcAddress; so does the C runtime's own ExitProcess, which
// the plug-in may reach some other way.
#ifndef KIT_READER_APP_PLUGIN_EXITS_H
#define KIT_READER_APP_PLUGIN_EXITS_H

#include <windows.h>

// Points `module`'s imports of those functions, of SetUnhandledExceptionFilter and of
// GetProcAddress at the guard's.
void ReplacePluginExits(HMODULE module);

// Points the C runtime's own imports of ExitProcess and TerminateProcess at the guard's; once.
void WatchRuntimeExits();

#endif
