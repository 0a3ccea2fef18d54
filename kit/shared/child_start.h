// Starting a child process that ends with its parent: the way the tests start the workbench and
// the workbench starts its workers.
#ifndef KIT_SHARED_CHILD_START_H
#define KIT_SHARED_CHILD_START_H

#include <windows.h>

#include <string>

// A job that ends every process in it when its last handle is closed, so a child put in it ends
// with its parent, killed or not. NULL when the system gives none: the child then runs without.
HANDLE CreateKillOnCloseJob();

// Starts `command_line` with `startup` (its standard handles inherited), suspended until it is in
// `job` (when there is one), so nothing of it runs outside. The caller closes the process's and
// the thread's handles. False, with the system's error code, when it does not start.
bool StartChild(HANDLE job, std::wstring command_line, STARTUPINFOW* startup,
                PROCESS_INFORMATION* process);

#endif
