// Child processes: output to capture files, a job that ends the child with its parent.
#include "kit/reader/child_process.h"

#include "kit/contract/guards.h"
#include "kit/reader/output_capture.h"
#include "kit/shared/child_start.h"
#include "kit/shared/handle_guard.h"

static DWORD ProcessesInJob(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
  if (job == NULL || !QueryInformationJobObject(job, JobObjectBasicAccountingInformation,
                                                &accounting, sizeof accounting, NULL)) {
    return 0;
  }
  return accounting.ActiveProcesses;
}

ChildRun RunChildProcess(const std::wstring& command_line, uint32_t timeout_seconds) {
  ChildRun run;
  FileGuard out(OpenCaptureFile("cpo"));
  FileGuard err(OpenCaptureFile("cpe"));
  if (out.get() == INVALID_HANDLE_VALUE || err.get() == INVALID_HANDLE_VALUE) {
    run.error = "cannot make a temporary file (error " + std::to_string(GetLastError()) + ")";
    return run;
  }
  HandleGuard job(CreateKillOnCloseJob());
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  PROCESS_INFORMATION process = {};
  DWORD start = GetTickCount();
  if (!StartChild(job.get(), command_line, &startup, &process)) {
    run.error = "cannot start a child process (error " + std::to_string(GetLastError()) + ")";
    return run;
  }
  HandleGuard process_handle(process.hProcess);
  HandleGuard thread_handle(process.hThread);
  run.started = true;
  if (WaitForSingleObject(process.hProcess, timeout_seconds * 1000) == WAIT_TIMEOUT) {
    run.timed_out = true;
    TerminateProcess(process.hProcess, 0xDEAD);  // no exit code the child gives itself
    WaitForSingleObject(process.hProcess, 5000);
  }
  // What the child started may still write (a worker that outlives a workbench ended from
  // outside says so): the run is over when the job holds no process any more, or a little later.
  for (int wait = 0; wait < 100 && ProcessesInJob(job.get()) > 0; ++wait) Sleep(50);
  run.seconds = (GetTickCount() - start) / 1000.0;
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  run.out = ReadFromStart(out.get());
  run.err = ReadFromStart(err.get());
  return run;
}
