// The parent's side of a worker: start it, time its callbacks, and judge its end by its record.
#include "kit/workbench/self_run.h"

#include <stdio.h>
#include <windows.h>

#include "kit/contract/guards.h"
#include "kit/shared/child_start.h"
#include "kit/shared/command_line.h"
#include "kit/shared/handle_guard.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/verbs.h"

namespace {

// The worker gets a code that no process gives itself when its parent ends it.
const UINT kEndedByParent = 0xDEAD;

std::wstring Wide(const std::string& ansi) {
  std::wstring wide(ansi.size() + 1, L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return wide;
}

std::wstring CommandLine(const std::string& record, const std::vector<std::string>& arguments) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(NULL, program, MAX_PATH);
  std::wstring line = QuoteArgument(std::wstring(program));
  line += L" " + Wide(kWorkerSwitch) + L" " + QuoteArgument(Wide(record));
  for (const std::string& argument : arguments) line += L" " + QuoteArgument(Wide(argument));
  return line;
}

struct WindowSearch {
  DWORD process;
  std::string found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM parameter) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window)) return TRUE;
  char class_name[64] = "", caption[128] = "";
  GetClassNameA(window, class_name, sizeof class_name);
  GetWindowTextA(window, caption, sizeof caption);
  search->found = std::string(class_name) + " \"" + caption + "\"";
  return FALSE;
}

// A window that the worker shows (a message box of the plug-in's waits for a person), or "".
std::string WorkerWindow(DWORD process) {
  WindowSearch search = {process, ""};
  EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Where the plug-in was when the process ended.
std::string Where(const RunRecord& r) {
  if (r.in_callback) return std::string(" in ") + r.callback;
  if (r.plugin_loaded) {
    return std::string(" while the plug-in was loaded, after ") + r.callback + " returned";
  }
  if (r.ever_loaded) return " after the plug-in was unloaded";
  return " before the plug-in was loaded";
}

// What ended a worker that gave no answer.
std::string UnansweredEnd(const RunRecord& r, DWORD code) {
  char text[160];
  if (!r.ever_loaded && !r.in_callback) {
    snprintf(text, sizeof text,
             "the workbench's worker ended without an answer (exit code %lu) before it loaded the "
             "plug-in",
             static_cast<unsigned long>(code));
  } else if (code >= 0xC0000000u) {
    snprintf(text, sizeof text, "crash: exception 0x%08lX%s (the system ended the process)",
             static_cast<unsigned long>(code), Where(r).c_str());
  } else {
    snprintf(text, sizeof text, "the plug-in ended the process (exit code %lu)%s",
             static_cast<unsigned long>(code), Where(r).c_str());
  }
  return text;
}

}  // namespace

WorkerRun RunWorker(const std::vector<std::string>& arguments, bool keep_output,
                    uint32_t call_limit) {
  WorkerRun run;
  RunRecordOwner record;
  if (!record.ok()) {
    run.error = "cannot make the record of a worker (error " + std::to_string(GetLastError()) + ")";
    return run;
  }
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  FileGuard nul(keep_output ? INVALID_HANDLE_VALUE
                            : CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                          OPEN_EXISTING, 0, NULL));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = keep_output ? GetStdHandle(STD_INPUT_HANDLE) : nul.get();
  startup.hStdOutput = keep_output ? GetStdHandle(STD_OUTPUT_HANDLE) : nul.get();
  startup.hStdError = keep_output ? GetStdHandle(STD_ERROR_HANDLE) : nul.get();
  // The worker ends with this process, killed or not.
  HandleGuard job(CreateKillOnCloseJob());
  PROCESS_INFORMATION process = {};
  DWORD start = GetTickCount();
  if (!StartChild(job.get(), CommandLine(record.name(), arguments), &startup, &process)) {
    run.error = "cannot start a worker (error " + std::to_string(GetLastError()) + ")";
    return run;
  }
  HandleGuard process_handle(process.hProcess);
  HandleGuard thread_handle(process.hThread);
  run.started = true;
  const RunRecord& r = record.record();
  while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    if (call_limit == 0 || !r.in_callback || r.waits_for_person) continue;
    DWORD began = r.call_started;
    if (!r.in_callback || GetTickCount() - began < call_limit * 1000u) continue;
    std::string callback = r.callback;
    std::string window = WorkerWindow(process.dwProcessId);
    TerminateProcess(process.hProcess, kEndedByParent);
    WaitForSingleObject(process.hProcess, 5000);
    run.exit_code = kExitHang;
    run.end = "no answer within " + std::to_string(call_limit) + " s from " + callback +
              (window.empty() ? ": the plug-in hangs"
                              : ": the plug-in waits on a window of its own, " + window);
    run.report = record.ReportLines();
    run.seconds = (GetTickCount() - start) / 1000.0;
    return run;
  }
  run.seconds = (GetTickCount() - start) / 1000.0;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.report = record.ReportLines();
  MemoryBarrier();
  if (r.finished) {
    run.answered = true;
    run.exit_code = r.exit_code;
    return run;
  }
  run.exit_code = kExitCrash;
  if (!r.reported) run.end = UnansweredEnd(r, code);
  return run;
}
