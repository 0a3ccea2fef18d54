// Running the workbench itself as a child process with a time limit, catching what it prints.
#ifndef TOOLS_WORKBENCH_CHILD_PROCESS_H
#define TOOLS_WORKBENCH_CHILD_PROCESS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tools/reader/child_process.h"

// Runs this program with `arguments` (ANSI, each quoted), its two output streams merged into
// `out`; waits at most `timeout_seconds` and ends it when it is still running then.
ChildRun RunThisProgram(const std::vector<std::string>& arguments, uint32_t timeout_seconds);

#endif
