// The child's output goes to an inheritable temporary file that is read once it has ended, so no
// pipe can fill up and stall it.
#include "tools/workbench/child_process.h"

#include "plugin/guards.h"
#include "tools/workbench/session.h"

static std::string CommandLine(const std::vector<std::string>& arguments) {
  char program[MAX_PATH];
  GetModuleFileNameA(NULL, program, MAX_PATH);
  std::string line = std::string("\"") + program + "\"";
  for (const std::string& argument : arguments) line += " \"" + argument + "\"";
  return line;
}

static std::string ReadBack(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, NULL, FILE_BEGIN);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, NULL) && got > 0) text.append(buffer, got);
  return text;
}

ChildRun RunThisProgram(const std::vector<std::string>& arguments, uint32_t timeout_seconds) {
  ChildRun run;
  char directory[MAX_PATH], path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  if (GetTempFileNameA(directory, "wbc", 0, path) == 0) {
    run.error = "cannot make a temporary file: " + SystemMessage(GetLastError());
    return run;
  }
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  FileGuard output(CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL));
  if (output.get() == INVALID_HANDLE_VALUE) {
    run.error = "cannot open a temporary file: " + SystemMessage(GetLastError());
    return run;
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  PROCESS_INFORMATION process = {};
  std::string line = CommandLine(arguments);
  DWORD start = GetTickCount();
  if (!CreateProcessA(NULL, &line[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
    run.error = "cannot start a child process: " + SystemMessage(GetLastError());
    return run;
  }
  FileGuard process_handle(process.hProcess);
  FileGuard thread_handle(process.hThread);
  run.started = true;
  if (WaitForSingleObject(process.hProcess, timeout_seconds * 1000) == WAIT_TIMEOUT) {
    run.timed_out = true;
    TerminateProcess(process.hProcess, 4);
    WaitForSingleObject(process.hProcess, 5000);
  }
  run.seconds = (GetTickCount() - start) / 1000.0;
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  run.output = ReadBack(output.get());
  return run;
}
