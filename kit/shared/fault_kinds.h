// Which faults the tools' crash guards take for a plug-in's: the ones that end a program, raised
// outside the system's own DLLs (which catch some of theirs on purpose).
#ifndef KIT_SHARED_FAULT_KINDS_H
#define KIT_SHARED_FAULT_KINDS_H

#include <windows.h>

// Notes the system directory, once, when a guard is installed: no fault handler may ask for it.
void RememberSystemDirectory();

// Faults that end a program; other codes (a debugger's, a C++ runtime's) are passed on.
bool IsFatalException(DWORD code);

// Whether `address` lies in a DLL of the system directory. Those DLLs catch some faults of theirs
// on purpose (a bad pointer handed to them): a guard leaves those to them.
bool IsInSystemModule(const void* address);

#endif
