// Running a verb's work in a worker: this program again, as a child process that loads the
// plug-in, keeps a run record (run_record.h) and is judged by its parent. A worker's answer counts
// only when its record says it ran to its end and the worker then waits for the parent, which
// ends it: every end of the process of its own (a crash, an exit, an ended thread, whatever its
// exit code and whatever the record says) is the plug-in's, named with the callback that ran.
// The parent's own clock times each callback, from the record's steps; a stretch of the
// workbench's own work between callbacks gets a limit ten times as long, so that no record the
// plug-in writes can keep a worker going for ever.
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
// hang; with `for_a_person` (a dialog left to a person) not while the worker says it waits for
// them.
WorkerRun RunWorker(const std::vector<std::string>& arguments, bool keep_output,
                    uint32_t call_limit, bool for_a_person = false);

// Denies other processes of the user (so the plug-in in a worker) the rights to end, stop or change
// this process, as far as the system allows. Windows then refuses them even to its owner; Wine
// lets the owner change the rights back first, and then only the worker's word tells of the end.
void ProtectFromWorkers();

#endif
