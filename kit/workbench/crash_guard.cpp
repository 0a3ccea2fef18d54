// The crash guard: the kit's crash handler with the workbench's answer, and a thread that watches
// the plug-in's caller.
#include "kit/workbench/crash_guard.h"

#include <stdio.h>
#include <stdlib.h>

#include "kit/shared/crash_handler.h"
#include "kit/shared/guarded_region.h"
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

// Every crash, at its first chance or its last, is reported and ends the worker.
[[noreturn]] LONG ReportCrash(EXCEPTION_POINTERS* exception, bool) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  fflush(stdout);
  char line[MAX_PATH + 128];
  DescribeCrash(record, Where().c_str(), line, sizeof line);
  Say(line);
  char access[64];
  if (DescribeAccess(record, access, sizeof access)) {
    const bool wrote = record->ExceptionInformation[0] == 1;
    const uint8_t* address = reinterpret_cast<const uint8_t*>(record->ExceptionInformation[1]);
    const char* what = "";
    if (wrote && address >= document_begin && address < document_begin + document_size) {
      what = ", in the document it was given to read";
    } else if (IsInRetiredReservation(address)) {
      what = ", in a buffer of an earlier call, given back since";
    }
    snprintf(line, sizeof line, "%s%s", access, what);
    Say(line);
  }
  MarkReported();
  EndProcess(kExitCrash);
}

DWORD WINAPI WatchThread(void* parameter) {
  HANDLE watched = static_cast<HANDLE>(parameter);
  WaitForSingleObject(watched, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(watched, &code);
  fflush(stdout);
  Say("the plug-in ended the process (it ended the reader's thread, exit code " +
      std::to_string(code) + ")" + Where());
  MarkReported();
  EndProcess(kExitCrash);
}

}  // namespace

void InstallCrashGuard(const char* verb) {
  verb_name = verb;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  InstallCrashHandler(ReportCrash);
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
