// The plug-in's ways to end the process or the thread, each replaced by one that asks the guard
// what ends: the call that runs, or the reader.
#include "kit/reader_app/plugin_exits.h"

#include <stdio.h>

#include "kit/reader/import_patch.h"
#include "kit/reader/plugin_memory.h"
#include "kit/reader_app/plugin_guard.h"

namespace {

// The plug-in ended `what` inside the call: the call ends there.
[[noreturn]] void EndCall(const char* what, unsigned code) {
  char failure[768];
  snprintf(failure, sizeof failure, "the plug-in ended %s (exit code %u) in %s", what, code,
           GuardedCallback());
  EndGuardedCall(failure);
}

void WINAPI PluginExitProcess(UINT code) {
  if (InGuardedCall()) EndCall("the process", code);
  const char* loader = LoaderCallbackOnThisThread();
  char text[256];
  snprintf(text, sizeof text, "The reader ends: the plug-in ended the process (exit code %u) %s%s.",
           code, loader != NULL ? "in " : "outside any call", loader != NULL ? loader : "");
  EndReader(text, kReaderEndedByCrash);
}

BOOL WINAPI PluginTerminateProcess(HANDLE process, UINT code) {
  if (GetProcessId(process) == GetCurrentProcessId()) PluginExitProcess(code);
  return TerminateProcess(process, code);
}

void WINAPI PluginExitThread(DWORD code) {
  if (InGuardedCall()) EndCall("the reader's thread", code);
  ExitThread(code);
}

// The C runtime's functions that end the process, as the plug-in imports them: the call ends
// before the runtime runs the reader's exit handlers or takes its exit lock.
void __cdecl PluginExit(int code) {
  if (InGuardedCall()) EndCall("the process", static_cast<unsigned>(code));
  PluginExitProcess(static_cast<UINT>(code));
}

void __cdecl PluginAbort() { PluginExit(3); }

// The C runtime ends the process through these, also when the plug-in reached it some other way.
// Inside a call the runtime has run the reader's exit handlers by then: the reader cannot go on,
// and says why. Outside a call it is the reader's own end.
[[noreturn]] void EndAfterRuntimeExit(unsigned code) {
  char text[512];
  snprintf(text, sizeof text,
           "The reader ends: the plug-in ended the process (exit code %u) in %s.", code,
           GuardedCallback());
  EndReader(text, kReaderEndedByCrash);
}

void WINAPI RuntimeExitProcess(UINT code) {
  if (InGuardedCall()) EndAfterRuntimeExit(code);
  ExitProcess(code);
}

BOOL WINAPI RuntimeTerminateProcess(HANDLE process, UINT code) {
  if (GetProcessId(process) == GetCurrentProcessId() && InGuardedCall()) {
    EndAfterRuntimeExit(code);
  }
  return TerminateProcess(process, code);
}

// The reader's filter stays: one of the plug-in's would take over the reports of faults in system
// code, and would be left pointing into the DLL once it is unloaded.
LPTOP_LEVEL_EXCEPTION_FILTER WINAPI PluginSetFilter(LPTOP_LEVEL_EXCEPTION_FILTER) { return NULL; }

FARPROC WINAPI PluginGetProcAddress(HMODULE module, LPCSTR name);

const ImportReplacement kPluginImports[] = {
    {"ExitProcess", reinterpret_cast<void*>(PluginExitProcess)},
    {"TerminateProcess", reinterpret_cast<void*>(PluginTerminateProcess)},
    {"ExitThread", reinterpret_cast<void*>(PluginExitThread)},
    {"SetUnhandledExceptionFilter", reinterpret_cast<void*>(PluginSetFilter)},
    {"GetProcAddress", reinterpret_cast<void*>(PluginGetProcAddress)},
};

// Of the C runtime's DLL.
const ImportReplacement kPluginRuntimeImports[] = {
    {"exit", reinterpret_cast<void*>(PluginExit)},
    {"_exit", reinterpret_cast<void*>(PluginExit)},
    {"_Exit", reinterpret_cast<void*>(PluginExit)},
    {"abort", reinterpret_cast<void*>(PluginAbort)},
};

const ImportReplacement kRuntimeImports[] = {
    {"ExitProcess", reinterpret_cast<void*>(RuntimeExitProcess)},
    {"TerminateProcess", reinterpret_cast<void*>(RuntimeTerminateProcess)},
};

// A function fetched by name or number gets the guard's replacement as an import would, and the
// kit's global memory.
FARPROC WINAPI PluginGetProcAddress(HMODULE module, LPCSTR name) {
  FARPROC found = GetProcAddress(module, name);
  const void* function = reinterpret_cast<const void*>(found);
  void* replacement = ReplacementOf(function, kPluginImports, ARRAYSIZE(kPluginImports));
  if (replacement == NULL) {
    replacement = ReplacementOf(function, kPluginMemoryFunctions, kPluginMemoryFunctionCount);
  }
  if (replacement == NULL) {
    replacement = ReplacementOf(function, kPluginRuntimeImports, ARRAYSIZE(kPluginRuntimeImports),
                                "msvcrt.dll");
  }
  return replacement != NULL ? reinterpret_cast<FARPROC>(replacement) : found;
}

}  // namespace

void ReplacePluginExits(HMODULE module) {
  ReplaceImports(module, kPluginImports, ARRAYSIZE(kPluginImports));
  ReplaceImports(module, kPluginRuntimeImports, ARRAYSIZE(kPluginRuntimeImports), "msvcrt.dll");
}

void WatchRuntimeExits() {
  HMODULE runtime = GetModuleHandleA("msvcrt.dll");
  if (runtime != NULL) ReplaceImports(runtime, kRuntimeImports, ARRAYSIZE(kRuntimeImports));
}
