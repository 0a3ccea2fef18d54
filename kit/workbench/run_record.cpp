// The record of a worker's run, in a named page file mapping.
#include "kit/workbench/run_record.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include "kit/shared/running_callback.h"
#include "kit/workbench/call_audit.h"
#include "kit/workbench/verbs.h"

namespace {

// The worker's view of its record and a handle of its parent; written by OpenRunRecord.
RunRecord* worker_record = NULL;
HANDLE parent = NULL;
// The running callback as the worker itself noted it, for its word when the parent ends.
const char* worker_callback = NULL;

void Observe(const char* running, bool loaded) {
  RunRecord* r = worker_record;
  if (running == NULL && r->in_callback && loaded) AuditCallEnd(r->callback);
  r->in_callback = 0;
  if (running != NULL) lstrcpynA(r->callback, running, sizeof r->callback);
  r->plugin_loaded = loaded ? 1 : 0;
  if (loaded) r->ever_loaded = 1;
  r->in_callback = running != NULL ? 1 : 0;
  InterlockedIncrement(&r->steps);
  worker_callback = running;
  // The plug-in shares the C runtime's streams: whatever mode it set, the workbench writes bytes.
  if (running == NULL) _setmode(_fileno(stdout), _O_BINARY);
}

// The parent can be ended from outside, also by the plug-in, and its exit code then is whatever
// the one who ended it chose: the worker says so on the parent's standard error and ends too.
// Written with WriteFile alone, since the thread that runs the plug-in may hold any lock.
DWORD WINAPI WatchParent(void*) {
  WaitForSingleObject(parent, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(parent, &code);
  const char* running = worker_callback;
  char line[300];
  snprintf(line, sizeof line,
           "workbench: the workbench's own process was ended (exit code %lu) while its worker ran"
           "%s%s; that exit code is no answer of the workbench\n",
           static_cast<unsigned long>(code), running != NULL ? " the plug-in's " : "",
           running != NULL ? running : "");
  DWORD written = 0;
  WriteFile(worker_record->parent_error, line, static_cast<DWORD>(strlen(line)), &written, NULL);
  TerminateProcess(GetCurrentProcess(), kExitCrash);
  return 0;
}

}  // namespace

bool OpenRunRecord(const char* name) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (mapping == NULL) return false;
  // The view lives as long as the process; the mapping's handle goes with it.
  worker_record =
      static_cast<RunRecord*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(RunRecord)));
  if (worker_record == NULL) return false;
  // Started before the plug-in is loaded, so its DllMain never sees this thread; the handle lives
  // as long as the process.
  parent =
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, worker_record->parent_process);
  if (parent != NULL) {
    HANDLE watch = CreateThread(NULL, 0, WatchParent, NULL, 0, NULL);
    if (watch != NULL) CloseHandle(watch);
  }
  WatchCallbacks(Observe);
  return true;
}

bool HasRunRecord() { return worker_record != NULL; }

void AddReportLine(const std::string& line) {
  if (worker_record == NULL) return;
  RunRecord* r = worker_record;
  LONG used = r->report_length;
  size_t room = sizeof r->report - static_cast<size_t>(used);
  if (line.size() + 1 > room) return;
  memcpy(r->report + used, line.data(), line.size());
  r->report[used + static_cast<LONG>(line.size())] = '\n';
  r->report_length = used + static_cast<LONG>(line.size()) + 1;
}

WaitingForAPerson::WaitingForAPerson() {
  if (worker_record != NULL) worker_record->waits_for_person = 1;
}

WaitingForAPerson::~WaitingForAPerson() {
  if (worker_record != NULL) worker_record->waits_for_person = 0;
}

void MarkReported() {
  if (worker_record != NULL) worker_record->reported = 1;
}

void FinishRun(int exit_code) {
  fflush(stdout);
  fflush(stderr);
  if (worker_record != NULL) {
    worker_record->exit_code = exit_code;
    MemoryBarrier();
    worker_record->finished = 1;
    SetEvent(worker_record->answer_ready);
    // The parent ends this process now; should it end first, the watch on it speaks.
    if (parent != NULL) {
      WaitForSingleObject(parent, INFINITE);
      Sleep(INFINITE);
    }
    Sleep(60000);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
  ExitProcess(static_cast<UINT>(exit_code));
}

RunRecordOwner::RunRecordOwner() {
  static LONG made = 0;
  char name[64];
  snprintf(name, sizeof name, "workbench-run-%lu-%ld",
           static_cast<unsigned long>(GetCurrentProcessId()), InterlockedIncrement(&made));
  mapping_ =
      CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(RunRecord), name);
  if (mapping_ == NULL) return;
  record_ = static_cast<RunRecord*>(
      MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(RunRecord)));
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  answer_ready_ = CreateEventA(&inherit, FALSE, FALSE, NULL);
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                  &parent_error_, 0, TRUE, DUPLICATE_SAME_ACCESS);
  if (record_ == NULL || answer_ready_ == NULL) return;
  record_->parent_process = GetCurrentProcessId();
  record_->parent_error = parent_error_;
  record_->answer_ready = answer_ready_;
  name_ = name;
}

RunRecordOwner::~RunRecordOwner() {
  if (record_ != NULL) UnmapViewOfFile(record_);
  if (mapping_ != NULL) CloseHandle(mapping_);
  if (answer_ready_ != NULL) CloseHandle(answer_ready_);
  if (parent_error_ != NULL) CloseHandle(parent_error_);
}

std::string RunRecordOwner::Callback() const {
  return std::string(record_->callback, strnlen(record_->callback, sizeof record_->callback));
}

std::vector<std::string> RunRecordOwner::ReportLines() const {
  std::vector<std::string> lines;
  LONG length = record_->report_length;
  if (length < 0 || static_cast<size_t>(length) > sizeof record_->report) return lines;
  std::string text(record_->report, static_cast<size_t>(length));
  size_t begin = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}
