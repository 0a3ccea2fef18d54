// The crash handler: which faults it takes for the plug-in's, and their descriptions. Nothing here
// allocates: a tool that goes on after a crash may have been stopped inside the heap's own code.
#include "kit/shared/crash_handler.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace {

// Written by InstallCrashHandler and NamePluginImage, before any fault they are for.
CrashAnswer crash_answer = NULL;
char system_directory[MAX_PATH];
uintptr_t plugin_begin = 0, plugin_end = 0;
char plugin_name[MAX_PATH] = "";

// Faults that end a program; other codes (a debugger's, a C++ runtime's) are passed on.
bool IsFatalException(DWORD code) {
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

// The module that holds `address` and its file's path; false outside every module.
bool ModuleAt(const void* address, HMODULE* module, char* path) {
  return GetModuleHandleExA(
             GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
             static_cast<LPCSTR>(address), module) &&
         GetModuleFileNameA(*module, path, MAX_PATH) > 0;
}

// Whether `address` lies in a DLL of the system directory.
bool IsInSystemModule(const void* address) {
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  if (!ModuleAt(address, &module, path)) return false;
  const size_t n = strlen(system_directory);
  return n > 0 && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, static_cast<int>(n),
                                 system_directory, static_cast<int>(n)) == CSTR_EQUAL;
}

LONG WINAPI FirstChance(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (!IsFatalException(record->ExceptionCode) || IsInSystemModule(record->ExceptionAddress)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  return crash_answer(exception, false);
}

LONG WINAPI LastChance(EXCEPTION_POINTERS* exception) { return crash_answer(exception, true); }

}  // namespace

// The system directory is noted here, once: no fault handler may ask for it.
void InstallCrashHandler(CrashAnswer answer) {
  crash_answer = answer;
  static bool installed = false;
  if (installed) return;
  installed = true;
  UINT n = GetSystemDirectoryA(system_directory, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) system_directory[0] = '\0';
  AddVectoredExceptionHandler(1, FirstChance);
  SetUnhandledExceptionFilter(LastChance);
}

void NamePluginImage(HMODULE module, const char* name) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  plugin_begin = reinterpret_cast<uintptr_t>(base);
  plugin_end = plugin_begin + nt->OptionalHeader.SizeOfImage;
  lstrcpynA(plugin_name, name, sizeof plugin_name);
}

void DescribeCodeAddress(const void* address, char* out, size_t size) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  if (at >= plugin_begin && at < plugin_end) {
    snprintf(out, size, "%s+0x%lx", plugin_name, static_cast<unsigned long>(at - plugin_begin));
  } else if (ModuleAt(address, &module, path)) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
      if (*p == '\\' || *p == '/') name = p + 1;
    }
    snprintf(out, size, "%s+0x%lx", name,
             static_cast<unsigned long>(at - reinterpret_cast<uintptr_t>(module)));
  } else {
    snprintf(out, size, "0x%08lx", static_cast<unsigned long>(at));
  }
}

void DescribeCrash(const EXCEPTION_RECORD* record, const char* place, char* out, size_t size) {
  char where[MAX_PATH + 32];
  DescribeCodeAddress(record->ExceptionAddress, where, sizeof where);
  snprintf(out, size, "crash: exception 0x%08lX at %s%s",
           static_cast<unsigned long>(record->ExceptionCode), where, place);
}

bool DescribeAccess(const EXCEPTION_RECORD* record, char* out, size_t size) {
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2) {
    return false;
  }
  snprintf(out, size, "the code %s address 0x%08lx",
           record->ExceptionInformation[0] == 1 ? "wrote to" : "read from",
           static_cast<unsigned long>(record->ExceptionInformation[1]));
  return true;
}
