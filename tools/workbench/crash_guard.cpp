// The crash guard: a vectored exception handler, the process-exit imports of the plug-in, and a
// watchdog thread.
#include "tools/workbench/crash_guard.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/reader/import_patch.h"
#include "tools/workbench/console_text.h"
#include "tools/workbench/verbs.h"

namespace {

// Written by InstallCrashGuard and InCallback; read by the handlers below.
const char* verb_name = "";
const char* running_callback = NULL;
char system_directory[MAX_PATH];

std::string Where() {
  return running_callback == NULL ? std::string() : std::string(" in ") + running_callback;
}

// Faults that end a program; other codes (a debugger's, a C++ runtime's) are passed on.
bool IsFatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
      return true;
    default:
      return false;
  }
}

// The system's own DLLs catch some faults of theirs on purpose (a bad pointer handed to them);
// the vectored handler leaves those to them, and to the unhandled-exception filter.
bool IsInSystemModule(const void* address) {
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module) ||
      GetModuleFileNameA(module, path, MAX_PATH) == 0) {
    return false;
  }
  size_t n = strlen(system_directory);
  return n > 0 && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, static_cast<int>(n),
                                 system_directory, static_cast<int>(n)) == CSTR_EQUAL;
}

// Ends the process at once: ExitProcess would call the plug-in's DllMain again, which may be
// what hangs or crashes.
[[noreturn]] void EndProcess(int code) {
  // TerminateProcess does not flush the C runtime's buffers, so output still held there would be
  // lost.
  fflush(stdout);
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  // Reached if TerminateProcess fails; it keeps the promise of [[noreturn]].
  abort();
}

[[noreturn]] void ReportCrash(const EXCEPTION_RECORD* record) {
  fflush(stdout);
  fprintf(stderr, "workbench %s: crash: exception 0x%08lX at %s%s\n", verb_name,
          static_cast<unsigned long>(record->ExceptionCode),
          DescribeAddress(record->ExceptionAddress).c_str(), Where().c_str());
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    fprintf(stderr, "workbench %s: the code %s address 0x%08lx\n", verb_name,
            record->ExceptionInformation[0] == 1 ? "wrote to" : "read from",
            static_cast<unsigned long>(record->ExceptionInformation[1]));
  }
  EndProcess(kExitCrash);
}

// First in line, so a plug-in that installs an unhandled-exception filter of its own cannot
// take the report over.
LONG WINAPI FirstChance(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (!IsFatal(record->ExceptionCode) || IsInSystemModule(record->ExceptionAddress)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  ReportCrash(record);
}

// Takes what FirstChance passed on and nobody handled, so it reports without sifting.
LONG WINAPI LastChance(EXCEPTION_POINTERS* exception) { ReportCrash(exception->ExceptionRecord); }

void ReportExit(UINT code) {
  fflush(stdout);
  fprintf(stderr, "workbench %s: the plug-in ended the process (exit code %u)%s\n", verb_name, code,
          Where().c_str());
  EndProcess(kExitCrash);
}

void WINAPI PluginExitProcess(UINT code) { ReportExit(code); }

BOOL WINAPI PluginTerminateProcess(HANDLE process, UINT code) {
  if (GetProcessId(process) == GetCurrentProcessId()) ReportExit(code);
  return TerminateProcess(process, code);
}

struct Watch {
  DWORD seconds;
  HANDLE started;
};

DWORD WINAPI WatchThread(void* parameter) {
  Watch watch = *static_cast<Watch*>(parameter);
  SetEvent(watch.started);
  Sleep(watch.seconds * 1000);
  fprintf(stderr, "workbench %s: no answer after %lu s%s: the plug-in hangs\n", verb_name,
          static_cast<unsigned long>(watch.seconds), Where().c_str());
  EndProcess(kExitHang);
}

}  // namespace

void InstallCrashGuard(const char* verb) {
  verb_name = verb;
  UINT n = GetSystemDirectoryA(system_directory, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) system_directory[0] = '\0';
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  AddVectoredExceptionHandler(1, FirstChance);
  SetUnhandledExceptionFilter(LastChance);
}

void GuardProcessExit(HMODULE module) {
  const ImportReplacement replacements[] = {
      {"ExitProcess", reinterpret_cast<void*>(PluginExitProcess)},
      {"TerminateProcess", reinterpret_cast<void*>(PluginTerminateProcess)},
  };
  ReplaceImports(module, replacements, sizeof replacements / sizeof replacements[0]);
}

InCallback::InCallback(const char* name) : outer_(running_callback) { running_callback = name; }

InCallback::~InCallback() { running_callback = outer_; }

uint32_t WatchdogSeconds(uint32_t fallback) {
  char text[16] = "";
  DWORD n = GetEnvironmentVariableA("WORKBENCH_TIMEOUT", text, sizeof text);
  if (n == 0 || n >= sizeof text) return fallback;
  unsigned long seconds = strtoul(text, NULL, 10);
  return seconds >= 1 && seconds <= 86400 ? static_cast<uint32_t>(seconds) : fallback;
}

// The thread has run its start-up (which takes the loader's lock) before the plug-in is loaded.
void StartWatchdog(uint32_t seconds) {
  Watch watch = {seconds, CreateEventA(NULL, TRUE, FALSE, NULL)};
  if (watch.started == NULL) return;
  HANDLE thread = CreateThread(NULL, 0, WatchThread, &watch, 0, NULL);
  if (thread != NULL) {
    WaitForSingleObject(watch.started, INFINITE);
    CloseHandle(thread);
  }
  CloseHandle(watch.started);
}
