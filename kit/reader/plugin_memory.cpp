// The plug-in's global memory: the system's blocks, or blocks of whole pages of their own that end
// exactly at a PAGE_NOACCESS page, each fixed one filled and followed.
#include "kit/reader/plugin_memory.h"

#include <string.h>

#include <map>

#include "kit/contract/descriptor.h"
#include "kit/shared/guarded_region.h"
#include "kit/shared/memory_access.h"

namespace {

struct GuardedBlock {
  uint8_t* base;  // what VirtualAlloc gave
  size_t size;    // the size asked for
};

// Written by the replacements and the settings below; the plug-in is called on one thread at a
// time.
int* allocations_left = NULL;  // the stand-in reader's allocations_until_failure
const bool* fill_blocks = NULL;
bool guard_pages = false;
// Live blocks before a guard page, by their address.
std::map<const uint8_t*, GuardedBlock> live_blocks;
// The fixed blocks since ForgetPluginBlocks (the latest, when the plug-in takes many).
const int kFollowedBlocks = 256;
void* fresh_blocks[kFollowedBlocks];
int fresh_count = 0;

void Follow(void* block) {
  if (fresh_count == kFollowedBlocks) {
    memmove(fresh_blocks, fresh_blocks + 1, sizeof fresh_blocks - sizeof fresh_blocks[0]);
    --fresh_count;
  }
  fresh_blocks[fresh_count++] = block;
}

bool Unfollow(const void* block) {
  for (int i = 0; i < fresh_count; ++i) {
    if (fresh_blocks[i] == block) {
      fresh_blocks[i] = fresh_blocks[--fresh_count];
      return true;
    }
  }
  return false;
}

// A fixed block before a guard page. Its pages come zeroed.
uint8_t* NewGuardedBlock(SIZE_T size) {
  uint8_t* base = NULL;
  uint8_t* block = ReserveBeforeGuardPage(size, &base);
  if (block == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  live_blocks[block] = GuardedBlock{base, size};
  return block;
}

// The one fill policy: a fresh fixed block not asked zeroed is filled, so unset bytes show.
void FillFreshBlock(UINT flags, void* block, SIZE_T size) {
  const bool fill = fill_blocks == NULL || *fill_blocks;
  if (fill && (flags & (GMEM_MOVEABLE | GMEM_ZEROINIT)) == 0) memset(block, kFreshBlockFill, size);
}

// A fresh fixed block, placed as asked and filled; a moveable one as the system gives it.
HGLOBAL NewBlock(UINT flags, SIZE_T size) {
  const bool fixed = (flags & GMEM_MOVEABLE) == 0;
  HGLOBAL block = fixed && guard_pages ? NewGuardedBlock(size) : GlobalAlloc(flags, size);
  if (block == NULL || !fixed) return block;
  FillFreshBlock(flags, block, size);
  Follow(block);
  return block;
}

HGLOBAL WINAPI PluginGlobalAlloc(UINT flags, SIZE_T size) {
  if (allocations_left != NULL && *allocations_left == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  HGLOBAL block = NewBlock(flags, size);
  if (block != NULL && allocations_left != NULL && *allocations_left > 0) --*allocations_left;
  return block;
}

HGLOBAL WINAPI PluginGlobalFree(HGLOBAL handle) {
  Unfollow(handle);
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  if (found == live_blocks.end()) return GlobalFree(handle);
  RetireReservation(found->second.base);
  live_blocks.erase(found);
  return NULL;
}

SIZE_T WINAPI PluginGlobalSize(HGLOBAL handle) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  return found == live_blocks.end() ? GlobalSize(handle) : found->second.size;
}

LPVOID WINAPI PluginGlobalLock(HGLOBAL handle) {
  if (live_blocks.count(static_cast<const uint8_t*>(handle)) != 0) return handle;
  return GlobalLock(handle);
}

BOOL WINAPI PluginGlobalUnlock(HGLOBAL handle) {
  if (live_blocks.count(static_cast<const uint8_t*>(handle)) != 0) return FALSE;
  return GlobalUnlock(handle);
}

HGLOBAL GuardedReAlloc(HGLOBAL handle, GuardedBlock* block, SIZE_T size, UINT flags) {
  if ((flags & GMEM_MODIFY) != 0) return handle;
  // Without GMEM_MOVEABLE the system keeps a fixed block where it is or fails: a smaller size is
  // kept in place; a larger one cannot grow into the guard page.
  if ((flags & GMEM_MOVEABLE) == 0) {
    if (size > block->size) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return NULL;
    }
    block->size = size;
    return handle;
  }
  uint8_t* moved = NewGuardedBlock(size);
  if (moved == NULL) return NULL;
  FillFreshBlock(flags & GMEM_ZEROINIT, moved, size);
  memcpy(moved, handle, block->size < size ? block->size : size);
  PluginGlobalFree(handle);
  return moved;
}

// A followed block stays followed where it moves to.
HGLOBAL WINAPI PluginGlobalReAlloc(HGLOBAL handle, SIZE_T size, UINT flags) {
  const bool followed = Unfollow(handle);
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  HGLOBAL moved = found != live_blocks.end() ? GuardedReAlloc(handle, &found->second, size, flags)
                                             : GlobalReAlloc(handle, size, flags);
  if (followed) Follow(moved != NULL ? moved : handle);
  return moved;
}

}  // namespace

const ImportReplacement kPluginMemoryFunctions[] = {
    {"GlobalAlloc", reinterpret_cast<void*>(PluginGlobalAlloc)},
    {"GlobalReAlloc", reinterpret_cast<void*>(PluginGlobalReAlloc)},
    {"GlobalFree", reinterpret_cast<void*>(PluginGlobalFree)},
    {"GlobalSize", reinterpret_cast<void*>(PluginGlobalSize)},
    {"GlobalLock", reinterpret_cast<void*>(PluginGlobalLock)},
    {"GlobalUnlock", reinterpret_cast<void*>(PluginGlobalUnlock)},
};
const int kPluginMemoryFunctionCount = ARRAYSIZE(kPluginMemoryFunctions);

void ReplacePluginMemory(HMODULE module) {
  ReplaceImports(module, kPluginMemoryFunctions, kPluginMemoryFunctionCount);
}

void UseAllocationSettings(int* allocations_until_failure, const bool* fill_fresh_blocks) {
  allocations_left = allocations_until_failure;
  fill_blocks = fill_fresh_blocks;
}

void PlaceBlocksBeforeGuardPages() { guard_pages = true; }

void ForgetPluginBlocks() { fresh_count = 0; }

bool IsFreshFixedBlock(const void* block) {
  for (int i = 0; i < fresh_count; ++i) {
    if (fresh_blocks[i] == block) return true;
  }
  return false;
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

void ReleasePluginBlock(void* block) { PluginGlobalFree(block); }

size_t LiveGuardedBlocks() { return live_blocks.size(); }
