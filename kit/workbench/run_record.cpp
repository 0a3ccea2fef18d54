// The record of a worker's run, in a named page file mapping.
#include "kit/workbench/run_record.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include "kit/shared/running_callback.h"
#include "kit/workbench/call_audit.h"

namespace {

// The worker's view of its record; written by OpenRunRecord.
RunRecord* worker_record = NULL;

void Observe(const char* running, bool loaded) {
  RunRecord* r = worker_record;
  if (running == NULL && r->in_callback && loaded) AuditCallEnd(r->callback);
  r->in_callback = 0;
  if (running != NULL) {
    lstrcpynA(r->callback, running, sizeof r->callback);
    r->call_started = GetTickCount();
  }
  r->plugin_loaded = loaded ? 1 : 0;
  if (loaded) r->ever_loaded = 1;
  r->in_callback = running != NULL ? 1 : 0;
  // The plug-in shares the C runtime's streams: whatever mode it set, the workbench writes bytes.
  if (running == NULL) _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace

bool OpenRunRecord(const char* name) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (mapping == NULL) return false;
  // The view lives as long as the process; the mapping's handle goes with it.
  worker_record =
      static_cast<RunRecord*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(RunRecord)));
  if (worker_record == NULL) return false;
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
  if (record_ != NULL) name_ = name;
}

RunRecordOwner::~RunRecordOwner() {
  if (record_ != NULL) UnmapViewOfFile(record_);
  if (mapping_ != NULL) CloseHandle(mapping_);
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
