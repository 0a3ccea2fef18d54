// Guarded regions from VirtualAlloc.
#include "tools/shared/guarded_region.h"

#include <windows.h>

// Places a block so that its end touches an inaccessible page, which makes an access just past it
// fault at once. The caller keeps only the block's address, from which the release finds the whole
// reservation again.
uint8_t* ReserveBeforeGuardPage(size_t size, uint8_t** base) {
  if (size > 0x40000000u) return NULL;  // as an exhausted allocator would refuse it
  size_t pages = (size + kGuardPage - 1) / kGuardPage;
  if (pages == 0) pages = 1;
  *base = static_cast<uint8_t*>(
      VirtualAlloc(NULL, (pages + 1) * kGuardPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (*base == NULL) return NULL;
  DWORD old = 0;
  VirtualProtect(*base + pages * kGuardPage, kGuardPage, PAGE_NOACCESS, &old);
  // The start is therefore not aligned: size 10 begins 10 bytes below the guard page.
  return *base + pages * kGuardPage - size;
}

uint8_t* AllocateGuardedRegion(size_t size) {
  uint8_t* base = NULL;
  return ReserveBeforeGuardPage(size, &base);
}

void ReleaseGuardedRegion(uint8_t* region) {
  if (region == NULL) return;
  MEMORY_BASIC_INFORMATION info;
  VirtualQuery(region, &info, sizeof(info));
  // A region of size 0 is the guard page's own address, yet has the same AllocationBase.
  VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}
