// Running a verb's work in a worker: this program again, as a child process that loads the
// plug-in, keeps a run record (run_record.h) and is judged by its parent. A worker's answer counts
// only when its record says it ran to its end; every other end of the process (a crash, an exit,
// an ended thread, whatever its exit code) is the plug-in's, named with the callback that ran.
// Each callback is timed on its own; the workbench's own work between them never is.
#ifndef KIT_WORKBENCH_SELF_RUN_H
#define KIT_WORKBENCH_SELF_RUN_H

#include <stdint.h>

#include <string>
#include <vector>

// The first argument of a worker's command line, followed by its record's name.
const char kWorkerSwitch[] = "--worker";

struct WorkerRun {
  bool started = false;
  std::string error;      // why it did not start
  bool answered = false;  // the worker ran to its end ...
  int exit_code = 0;      // ... with this code; otherwise the code that judges its end
  std::string end;        // otherwise, what ended it ("" when the worker reported it itself)
  std::vector<std::string> report;  // the lines the worker left for its parent
  double seconds = 0;
};

// Runs this program as a worker with `arguments` (ANSI, passed on exactly). With `keep_output`
// the worker writes to this process's standard streams, else its output is discarded (what it
// has for the parent is in its report). A callback still running after `call_limit` seconds is a
// hang, unless the worker says it waits for a person (0: no limit).
WorkerRun RunWorker(const std::vector<std::string>& arguments, bool keep_output,
                    uint32_t call_limit);

#endif
