// Running a program as a child process with a time limit and catching what it writes: the way the
// tests start the workbench (which starts its own workers as self_run.h says).
#ifndef KIT_READER_CHILD_PROCESS_H
#define KIT_READER_CHILD_PROCESS_H

#include <stdint.h>
#include <windows.h>

#include <string>

struct ChildRun {
  bool started = false;
  bool timed_out = false;  // ended by the time limit
  DWORD exit_code = 0;
  double seconds = 0;
  std::string out;    // standard output
  std::string err;    // standard error
  std::string error;  // why it did not start
};

// Runs `command_line`, waits at most `timeout_seconds` and ends the child when it is still running
// then; then waits a few seconds more for what the child started to end, so that all they wrote
// is read. The child belongs to a job that ends it when this process ends, killed or not.
ChildRun RunChildProcess(const std::wstring& command_line, uint32_t timeout_seconds);

#endif
