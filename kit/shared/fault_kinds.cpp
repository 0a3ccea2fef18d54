// Which faults the tools' crash guards take for a plug-in's.
#include "kit/shared/fault_kinds.h"

#include <string.h>

// Written once by RememberSystemDirectory, before any handler reads it.
static char system_directory[MAX_PATH];

void RememberSystemDirectory() {
  UINT n = GetSystemDirectoryA(system_directory, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) system_directory[0] = '\0';
}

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

bool IsInSystemModule(const void* address) {
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module) ||
      GetModuleFileNameA(module, path, MAX_PATH) == 0) {
    return false;
  }
  const size_t n = strlen(system_directory);
  return n > 0 && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, static_cast<int>(n),
                                 system_directory, static_cast<int>(n)) == CSTR_EQUAL;
}
