// Guarded blocks: each takes whole pages of its own, followed by one PAGE_NOACCESS page, and
// ends exactly at that page.
#include "tools/workbench/guarded_memory.h"

#include <string.h>

#include <map>

#include "contract/descriptor.h"
#include "tools/reader/import_patch.h"
#include "tools/shared/guarded_region.h"
#include "tools/shared/memory_access.h"

namespace {

struct GuardedBlock {
  uint8_t* base;  // what VirtualAlloc gave
  size_t size;    // the size asked for
};

// Live guarded blocks by their address; the plug-in is called on one thread only.
std::map<const uint8_t*, GuardedBlock> live_blocks;

HGLOBAL WINAPI GuardedAlloc(UINT flags, SIZE_T size) {
  if ((flags & GMEM_MOVEABLE) != 0) return GlobalAlloc(flags, size);
  uint8_t* base = NULL;
  uint8_t* block = ReserveBeforeGuardPage(size, &base);
  if (block == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  // Pages come zeroed; fill them unless zeroing was asked for, so unset bytes show.
  if ((flags & GMEM_ZEROINIT) == 0) memset(block, kFreshBlockFill, size);
  live_blocks[block] = GuardedBlock{base, size};
  return block;
}

HGLOBAL WINAPI GuardedFree(HGLOBAL handle) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  if (found == live_blocks.end()) return GlobalFree(handle);
  RetireReservation(found->second.base);
  live_blocks.erase(found);
  return NULL;
}

SIZE_T WINAPI GuardedSize(HGLOBAL handle) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  return found == live_blocks.end() ? GlobalSize(handle) : found->second.size;
}

LPVOID WINAPI GuardedLock(HGLOBAL handle) {
  if (live_blocks.count(static_cast<const uint8_t*>(handle)) != 0) return handle;
  return GlobalLock(handle);
}

BOOL WINAPI GuardedUnlock(HGLOBAL handle) {
  if (live_blocks.count(static_cast<const uint8_t*>(handle)) != 0) return FALSE;
  return GlobalUnlock(handle);
}

HGLOBAL WINAPI GuardedReAlloc(HGLOBAL handle, SIZE_T size, UINT flags) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  if (found == live_blocks.end()) return GlobalReAlloc(handle, size, flags);
  if ((flags & GMEM_MODIFY) != 0) return handle;
  // Without GMEM_MOVEABLE the system keeps a fixed block where it is or fails: a smaller size is
  // kept in place; a larger one cannot grow into the guard page.
  if ((flags & GMEM_MOVEABLE) == 0) {
    if (size > found->second.size) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return NULL;
    }
    found->second.size = size;
    return handle;
  }
  HGLOBAL moved = GuardedAlloc(flags & GMEM_ZEROINIT, size);
  if (moved == NULL) return NULL;
  size_t kept = found->second.size < size ? found->second.size : size;
  memcpy(moved, handle, kept);
  GuardedFree(handle);
  return moved;
}

const ImportReplacement kReplacements[] = {
    {"GlobalAlloc", reinterpret_cast<void*>(GuardedAlloc)},
    {"GlobalFree", reinterpret_cast<void*>(GuardedFree)},
    {"GlobalSize", reinterpret_cast<void*>(GuardedSize)},
    {"GlobalLock", reinterpret_cast<void*>(GuardedLock)},
    {"GlobalUnlock", reinterpret_cast<void*>(GuardedUnlock)},
    {"GlobalReAlloc", reinterpret_cast<void*>(GuardedReAlloc)},
};

}  // namespace

int GuardModuleAllocations(HMODULE module) {
  return ReplaceImports(module, kReplacements, sizeof kReplacements / sizeof kReplacements[0]);
}

int64_t GuardedBlockSize(const void* block) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(block));
  return found == live_blocks.end() ? -1 : static_cast<int64_t>(found->second.size);
}

// A fixed block is its own handle; anything else (a moveable handle, a static buffer, a heap
// block) is not one.
int64_t FixedBlockSize(const void* block) {
  int64_t guarded = GuardedBlockSize(block);
  if (guarded >= 0) return guarded;
  if (!IsReadable(block, 1) || GlobalHandle(block) != block) return -1;
  SIZE_T size = GlobalSize(const_cast<void*>(block));
  return size > 0 && (GlobalFlags(const_cast<void*>(block)) & GMEM_DISCARDED) == 0
             ? static_cast<int64_t>(size)
             : -1;
}

bool IsInGuardedBlock(const void* address, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(address);
  auto after = live_blocks.upper_bound(p);
  if (after == live_blocks.begin()) return false;
  --after;
  const uint8_t* begin = after->first;
  return p >= begin && size <= after->second.size &&
         static_cast<size_t>(p - begin) <= after->second.size - size;
}

void ReleaseBlock(void* block) { GuardedFree(block); }

size_t LiveGuardedBlocks() { return live_blocks.size(); }
