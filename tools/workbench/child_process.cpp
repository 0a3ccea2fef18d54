// Running the workbench itself as a child process; its output goes to a capture file.
#include "tools/workbench/child_process.h"

#include "base/guards.h"
#include "tools/reader/output_capture.h"
#include "tools/workbench/console_text.h"

static std::string CommandLine(const std::vector<std::string>& arguments) {
  char program[MAX_PATH];
  GetModuleFileNameA(NULL, program, MAX_PATH);
  std::string line = std::string("\"") + program + "\"";
  for (const std::string& argument : arguments) line += " \"" + argument + "\"";
  return line;
}

ChildRun RunThisProgram(const std::vector<std::string>& arguments, uint32_t timeout_seconds) {
  ChildRun run;
  FileGuard output(OpenCaptureFile("wbc"));
  if (output.get() == INVALID_HANDLE_VALUE) {
    run.error = "cannot make a temporary file: " + SystemMessage(GetLastError());
    return run;
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  // The child belongs to a job that ends it when the job's last handle closes: when this process
  // ends, killed or not, the child goes with it.
  FileGuard job(CreateJobObjectA(NULL, NULL));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job.get() != NULL) {
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  PROCESS_INFORMATION process = {};
  std::string line = CommandLine(arguments);
  DWORD start = GetTickCount();
  if (!CreateProcessA(NULL, &line[0], NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, &startup,
                      &process)) {
    run.error = "cannot start a child process: " + SystemMessage(GetLastError());
    return run;
  }
  FileGuard process_handle(process.hProcess);
  FileGuard thread_handle(process.hThread);
  if (job.get() != NULL) AssignProcessToJobObject(job.get(), process.hProcess);
  ResumeThread(process.hThread);
  run.started = true;
  if (WaitForSingleObject(process.hProcess, timeout_seconds * 1000) == WAIT_TIMEOUT) {
    run.timed_out = true;
    TerminateProcess(process.hProcess, 4);
    WaitForSingleObject(process.hProcess, 5000);
  }
  run.seconds = (GetTickCount() - start) / 1000.0;
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  run.output = ReadWholeFile(output.get());
  return run;
}
