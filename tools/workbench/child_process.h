// Running the workbench itself as a child process with a time limit, catching what it prints.
#ifndef TOOLS_WORKBENCH_CHILD_PROCESS_H
#define TOOLS_WORKBENCH_CHILD_PROCESS_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

struct ChildRun {
  bool started = false;
  bool timed_out = false;  // ended by the time limit
  DWORD exit_code = 0;
  double seconds = 0;
  std::string output;  // standard output and standard error, as written
  std::string error;   // why it did not start
};

// Runs this program with `arguments` (each quoted), waits at most `timeout_seconds`, and ends it
// when it is still running then.
ChildRun RunThisProgram(const std::vector<std::string>& arguments, uint32_t timeout_seconds);

#endif
