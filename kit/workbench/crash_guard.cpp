// The crash guard: a vectored exception handler, an unhandled-exception filter and a thread that
// watches the plug-in's caller.
#include "kit/workbench/crash_guard.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kit/shared/fault_kinds.h"
#include "kit/shared/guarded_region.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/verbs.h"

namespace {

// Written by InstallCrashGuard and NameDocument; read by the handlers below.
const char* verb_name = "";
const uint8_t* document_begin = NULL;
size_t document_size = 0;

std::string Where() {
  const char* running = RunningCallback();
  if (running != NULL) return std::string(" in ") + running;
  if (PluginLoaded()) return " while the plug-in was loaded, between its callbacks";
  return PluginWasLoaded() ? " after the plug-in was unloaded" : "";
}

// Ends the process at once: ExitProcess would call the plug-in's DllMain again, which may be
// what hangs or crashes.
[[noreturn]] void EndProcess(int code) {
  fflush(stdout);
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  abort();
}

void Say(const std::string& line) {
  fprintf(stderr, "workbench %s: %s\n", verb_name, line.c_str());
  AddReportLine(line);
}

[[noreturn]] void ReportCrash(const EXCEPTION_RECORD* record) {
  fflush(stdout);
  char line[MAX_PATH + 128];
  snprintf(line, sizeof line, "crash: exception 0x%08lX at %s%s",
           static_cast<unsigned long>(record->ExceptionCode),
           DescribeAddress(record->ExceptionAddress).c_str(), Where().c_str());
  Say(line);
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    const bool wrote = record->ExceptionInformation[0] == 1;
    const uint8_t* address = reinterpret_cast<const uint8_t*>(record->ExceptionInformation[1]);
    const char* what = "";
    if (wrote && address >= document_begin && address < document_begin + document_size) {
      what = ", in the document it was given to read";
    } else if (IsInRetiredReservation(address)) {
      what = ", in a buffer of an earlier call, given back since";
    }
    snprintf(line, sizeof line, "the code %s address 0x%08lx%s", wrote ? "wrote to" : "read from",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)), what);
    Say(line);
  }
  MarkReported();
  EndProcess(kExitCrash);
}

// First in line, so a plug-in that installs an unhandled-exception filter of its own cannot
// take the report over.
LONG WINAPI FirstChance(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (!IsFatalException(record->ExceptionCode) || IsInSystemModule(record->ExceptionAddress)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  ReportCrash(record);
}

LONG WINAPI LastChance(EXCEPTION_POINTERS* exception) { ReportCrash(exception->ExceptionRecord); }

DWORD WINAPI WatchThread(void* parameter) {
  HANDLE watched = static_cast<HANDLE>(parameter);
  WaitForSingleObject(watched, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(watched, &code);
  fflush(stdout);
  std::string message = "the plug-in ended the process (it ended the reader's thread, exit code " +
                        std::to_string(code) + ")" + Where();
  fprintf(stderr, "workbench %s: %s\n", verb_name, message.c_str());
  AddReportLine(message);
  MarkReported();
  EndProcess(kExitCrash);
}

}  // namespace

void InstallCrashGuard(const char* verb) {
  verb_name = verb;
  RememberSystemDirectory();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  AddVectoredExceptionHandler(1, FirstChance);
  SetUnhandledExceptionFilter(LastChance);
}

void NameDocument(const void* document, size_t size) {
  document_begin = static_cast<const uint8_t*>(document);
  document_size = document != NULL ? size : 0;
}

void WatchThisThread() {
  HANDLE self = NULL;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                       SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, 0)) {
    return;
  }
  HANDLE thread = CreateThread(NULL, 0, WatchThread, self, 0, NULL);
  if (thread != NULL) CloseHandle(thread);
}

uint32_t CallLimitSeconds(uint32_t fallback) {
  char text[16] = "";
  DWORD n = GetEnvironmentVariableA("WORKBENCH_TIMEOUT", text, sizeof text);
  if (n == 0 || n >= sizeof text) return fallback;
  unsigned long seconds = strtoul(text, NULL, 10);
  return seconds >= 1 && seconds <= 86400 ? static_cast<uint32_t>(seconds) : fallback;
}
