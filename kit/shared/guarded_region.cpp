// Guarded regions from VirtualAlloc.
#include "kit/shared/guarded_region.h"

#include <windows.h>

uint8_t* ReserveBeforeGuardPage(size_t size, uint8_t** base) {
  if (size > 0x40000000u) return NULL;  // as an exhausted allocator would refuse it
  size_t pages = (size + kGuardPage - 1) / kGuardPage;
  if (pages == 0) pages = 1;
  *base = static_cast<uint8_t*>(
      VirtualAlloc(NULL, (pages + 1) * kGuardPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (*base == NULL) return NULL;
  DWORD old = 0;
  VirtualProtect(*base + pages * kGuardPage, kGuardPage, PAGE_NOACCESS, &old);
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
  RetireReservation(info.AllocationBase);
}

namespace {

// Reservations of at most this size are kept, the last kRetiredKept of them: a few megabytes of
// address space, no memory.
const size_t kLargestKept = 64 * 1024;
const int kRetiredKept = 512;

struct Retired {
  uint8_t* base;
  size_t size;
};
// Written by RetireReservation; the plug-in is called on one thread only.
Retired retired[kRetiredKept];
int next_retired = 0;

size_t ReservationSize(void* base) {
  size_t size = 0;
  MEMORY_BASIC_INFORMATION info;
  uint8_t* p = static_cast<uint8_t*>(base);
  while (VirtualQuery(p + size, &info, sizeof info) != 0 && info.AllocationBase == base) {
    size += info.RegionSize;
  }
  return size;
}

}  // namespace

void RetireReservation(void* base) {
  size_t size = ReservationSize(base);
  if (size == 0 || size > kLargestKept) {
    VirtualFree(base, 0, MEM_RELEASE);
    return;
  }
  VirtualFree(base, size, MEM_DECOMMIT);
  Retired& slot = retired[next_retired];
  if (slot.base != NULL) VirtualFree(slot.base, 0, MEM_RELEASE);
  slot = Retired{static_cast<uint8_t*>(base), size};
  next_retired = (next_retired + 1) % kRetiredKept;
}

bool IsInRetiredReservation(const void* address) {
  const uint8_t* p = static_cast<const uint8_t*>(address);
  for (const Retired& r : retired) {
    if (r.base != NULL && p >= r.base && p < r.base + r.size) return true;
  }
  return false;
}

void MakeReadOnly(uint8_t* region, size_t size) {
  DWORD old = 0;
  if (region != NULL && size > 0) VirtualProtect(region, size, PAGE_READONLY, &old);
}
