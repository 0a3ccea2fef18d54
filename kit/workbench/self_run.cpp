// The parent's side of a worker: start it, time its callbacks, and judge its end by its record.
#include "kit/workbench/self_run.h"

#include <stdio.h>
#include <windows.h>
// aclapi.h builds on windows.h.
#include <aclapi.h>

#include "kit/contract/guards.h"
#include "kit/shared/child_start.h"
#include "kit/shared/command_line.h"
#include "kit/shared/handle_guard.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/verbs.h"

namespace {

// The codes a worker gets when its parent ends it: after it gave its answer, or as a hang. No
// process gives itself these.
const UINT kAnswerTaken = 0xA45E;
const UINT kEndedByParent = 0xDEAD;

// A stretch of the workbench's own work may take this many times the limit of a callback.
const uint32_t kOwnWorkFactor = 10;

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
std::string Where(const RunRecord& r, const std::string& callback) {
  if (r.in_callback) return " in " + callback;
  if (r.plugin_loaded) return " while the plug-in was loaded, after " + callback + " returned";
  if (r.ever_loaded) return " after the plug-in was unloaded";
  return " before the plug-in was loaded";
}

// What ended a worker that gave no answer.
std::string UnansweredEnd(const RunRecord& r, const std::string& callback, DWORD code) {
  char text[240];
  if (!r.ever_loaded && !r.in_callback) {
    snprintf(text, sizeof text,
             "the workbench's worker ended without an answer (exit code %lu) before it loaded the "
             "plug-in",
             static_cast<unsigned long>(code));
  } else if (code >= 0xC0000000u) {
    snprintf(text, sizeof text, "crash: exception 0x%08lX%s (the system ended the process)",
             static_cast<unsigned long>(code), Where(r, callback).c_str());
  } else {
    snprintf(text, sizeof text, "the plug-in ended the process (exit code %lu)%s",
             static_cast<unsigned long>(code), Where(r, callback).c_str());
  }
  std::string end = text;
  if (r.finished) end += ", though the worker's record said that it had finished";
  return end;
}

// Ends a worker that is still running and waits for it.
void EndWorker(HANDLE process, UINT code) {
  TerminateProcess(process, code);
  WaitForSingleObject(process, 5000);
}

}  // namespace

WorkerRun RunWorker(const std::vector<std::string>& arguments, bool keep_output,
                    uint32_t call_limit, bool for_a_person) {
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
  // The worker ends with this process: the job ends it once its last handle is closed. The
  // worker holds one too, so that when this process is ended from outside, it can say so on
  // this process's standard error before it ends (run_record.h).
  HandleGuard job(CreateKillOnCloseJob());
  PROCESS_INFORMATION process = {};
  DWORD start = GetTickCount();
  if (!StartChild(job.get(), CommandLine(record.name(), arguments), &startup, &process)) {
    run.error = "cannot start a worker (error " + std::to_string(GetLastError()) + ")";
    return run;
  }
  HandleGuard process_handle(process.hProcess);
  HandleGuard thread_handle(process.hThread);
  HANDLE job_in_worker = NULL;
  if (job.get() != NULL) {
    DuplicateHandle(GetCurrentProcess(), job.get(), process.hProcess, &job_in_worker, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  }
  run.started = true;
  const RunRecord& r = record.record();
  const HANDLE waits[] = {process.hProcess, record.answer_ready()};
  LONG steps = r.steps;
  DWORD stretch_began = GetTickCount();
  for (;;) {
    DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 50);
    if (woke == WAIT_OBJECT_0) break;
    if (woke == WAIT_OBJECT_0 + 1 && r.finished) {
      // The answer counts only if the worker is still there to be ended by this process.
      MemoryBarrier();
      const LONG answer = r.exit_code;
      if (!TerminateProcess(process.hProcess, kAnswerTaken)) break;
      WaitForSingleObject(process.hProcess, 5000);
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      if (code != kAnswerTaken) break;
      run.answered = true;
      run.exit_code = answer;
      run.report = record.ReportLines();
      run.seconds = (GetTickCount() - start) / 1000.0;
      return run;
    }
    // Each start and end of a callback begins a new stretch, timed by this process's clock.
    const DWORD now = GetTickCount();
    if (r.steps != steps) {
      steps = r.steps;
      stretch_began = now;
      continue;
    }
    if (call_limit == 0 || (for_a_person && r.in_callback && r.waits_for_person)) {
      stretch_began = now;
      continue;
    }
    const bool in_callback = r.in_callback != 0;
    const uint32_t limit = in_callback ? call_limit : call_limit * kOwnWorkFactor;
    if (now - stretch_began < limit * 1000u) continue;
    std::string callback = record.Callback();
    std::string window = WorkerWindow(process.dwProcessId);
    EndWorker(process.hProcess, kEndedByParent);
    run.exit_code = kExitHang;
    if (in_callback) {
      run.end = "no answer within " + std::to_string(limit) + " s from " + callback +
                (window.empty() ? ": the plug-in hangs"
                                : ": the plug-in waits on a window of its own, " + window);
    } else {
      run.end = "no step within " + std::to_string(limit) +
                " s while the worker's record said that no callback ran (after " + callback +
                "): the plug-in hangs, and has written into the workbench's record";
    }
    run.report = record.ReportLines();
    run.seconds = (GetTickCount() - start) / 1000.0;
    return run;
  }
  run.seconds = (GetTickCount() - start) / 1000.0;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.report = record.ReportLines();
  run.exit_code = kExitCrash;
  // Whatever the worker printed of its own end, this process says what it saw.
  if (!r.reported || run.report.empty()) run.end = UnansweredEnd(r, record.Callback(), code);
  return run;
}

void ProtectFromWorkers() {
  // Everyone, and the owner's rights of its own (OWNER RIGHTS, S-1-3-4), which would otherwise
  // let the owner's processes write the rights anew.
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  SID_IDENTIFIER_AUTHORITY creator = SECURITY_CREATOR_SID_AUTHORITY;
  PSID everyone = NULL, owner_rights = NULL;
  AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  AllocateAndInitializeSid(&creator, 1, 4, 0, 0, 0, 0, 0, 0, 0, &owner_rights);
  EXPLICIT_ACCESSA denied[2] = {};
  PSID who[2] = {everyone, owner_rights};
  for (int i = 0; i < 2; ++i) {
    denied[i].grfAccessPermissions = PROCESS_TERMINATE | PROCESS_CREATE_THREAD |
                                     PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_DUP_HANDLE |
                                     PROCESS_SUSPEND_RESUME | PROCESS_SET_INFORMATION | WRITE_DAC |
                                     WRITE_OWNER;
    denied[i].grfAccessMode = DENY_ACCESS;
    denied[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
    denied[i].Trustee.ptstrName = static_cast<LPSTR>(who[i]);
  }
  PACL current = NULL, changed = NULL;
  PSECURITY_DESCRIPTOR descriptor = NULL;
  if (everyone != NULL && owner_rights != NULL &&
      GetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL,
                      &current, NULL, &descriptor) == ERROR_SUCCESS &&
      SetEntriesInAclA(2, denied, current, &changed) == ERROR_SUCCESS) {
    SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL,
                    changed, NULL);
  }
  if (changed != NULL) LocalFree(changed);
  if (descriptor != NULL) LocalFree(descriptor);
  if (owner_rights != NULL) FreeSid(owner_rights);
  if (everyone != NULL) FreeSid(everyone);
}
