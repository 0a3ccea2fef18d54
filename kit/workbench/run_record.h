// The record of a worker's run: shared memory that a worker (the child process in which a
// verb's work runs with the plug-in loaded) keeps up to date and that the workbench which started
// it reads. It says which callback runs, whether the plug-in is loaded, the lines the worker has
// for its parent, and, written last of all, that the work ran to its end and with what exit code.
// The plug-in runs in the worker's process and can write into the record too, so the parent takes
// none of it on trust: an answer counts only when the worker then waits for the parent to end it,
// and the parent's own clock times the callbacks (self_run.h).
#ifndef KIT_WORKBENCH_RUN_RECORD_H
#define KIT_WORKBENCH_RUN_RECORD_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

// Room for the lines a worker has for its parent: the findings of one check, listed up to a few of
// each kind, take a few kilobytes.
const size_t kReportBytes = 60 * 1024;

struct RunRecord {
  // Written by the parent before the worker starts.
  DWORD parent_process;  // its process id: the worker watches for its end
  HANDLE parent_error;  // inherited: the parent's standard error, for the worker's word on that end
  HANDLE answer_ready;  // inherited: an event that the worker sets once its answer is written

  // Written by the worker.
  volatile LONG plugin_loaded;     // 1 from LoadLibrary to FreeLibrary
  volatile LONG ever_loaded;       // 1 once the plug-in was loaded at all
  volatile LONG in_callback;       // 1 while a callback runs
  volatile LONG steps;             // counts each start and end of a callback
  volatile LONG waits_for_person;  // 1 while the callback is a dialog left to a person
  char callback[96];               // its name
  volatile LONG reported;          // the worker printed why it ends (a crash it caught)
  volatile LONG finished;          // the work ran to its end ...
  volatile LONG exit_code;         // ... and gives this code
  volatile LONG report_length;     // bytes used of `report`
  char report[kReportBytes];       // lines for the parent, each ending in '\n'
};

// The worker's side. Opens the record named on the command line and watches the callbacks into
// it from then on. False when there is no such record.
bool OpenRunRecord(const char* name);
// Whether this process is a worker with a record.
bool HasRunRecord();
// Adds a line for the parent (the parent of check-one reads its findings from here).
void AddReportLine(const std::string& line);
// The callbacks called in its scope wait for a person (a dialog without --press): not timed.
class WaitingForAPerson {
 public:
  WaitingForAPerson();
  ~WaitingForAPerson();
  WaitingForAPerson(const WaitingForAPerson&) = delete;
  WaitingForAPerson& operator=(const WaitingForAPerson&) = delete;
};

// Marks that the worker reported its own end (a crash it caught and printed).
void MarkReported();
// The last word: the work ran to its end with `exit_code` (the plug-in is unloaded by then). The
// worker then waits for its parent to end it; an end of its own would be no answer.
[[noreturn]] void FinishRun(int exit_code);

// The parent's side: a fresh record, named for the worker's command line, with the handles the
// worker inherits.
class RunRecordOwner {
 public:
  RunRecordOwner();
  ~RunRecordOwner();
  RunRecordOwner(const RunRecordOwner&) = delete;
  RunRecordOwner& operator=(const RunRecordOwner&) = delete;
  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  const RunRecord& record() const { return *record_; }
  // The event that the worker sets when its answer is written.
  HANDLE answer_ready() const { return answer_ready_; }
  // The report's lines.
  std::vector<std::string> ReportLines() const;
  // The running callback's name, however the record was written.
  std::string Callback() const;

 private:
  std::string name_;
  HANDLE mapping_ = NULL;
  RunRecord* record_ = NULL;
  HANDLE answer_ready_ = NULL;
  HANDLE parent_error_ = NULL;
};

#endif
