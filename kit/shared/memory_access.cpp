// Memory protection, from VirtualQuery.
#include "kit/shared/memory_access.h"

#include <stdint.h>

bool HasAccess(const void* address, size_t size, DWORD protections) {
  uintptr_t p = reinterpret_cast<uintptr_t>(address);
  const uintptr_t end = p + size;
  if (p == 0 || end < p) return false;
  while (p < end) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<const void*>(p), &info, sizeof(info)) == 0 ||
        info.State != MEM_COMMIT || (info.Protect & protections) == 0 ||
        (info.Protect & PAGE_GUARD) != 0) {
      return false;
    }
    p = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

bool IsReadable(const void* address, size_t size) {
  return HasAccess(address, size,
                   PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                       PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

bool IsWritable(const void* address, size_t size) {
  return HasAccess(
      address, size,
      PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}
