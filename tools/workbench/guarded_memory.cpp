// Guarded blocks: each takes whole pages of its own, followed by one PAGE_NOACCESS page, and
// ends exactly at that page.
#include "tools/workbench/guarded_memory.h"

#include <string.h>

#include <map>

namespace {

const size_t kPage = 4096;

struct GuardedBlock {
  uint8_t* base;  // what VirtualAlloc gave
  size_t size;    // the size asked for
};

// Live guarded blocks by their address; the plug-in is called on one thread only.
std::map<const uint8_t*, GuardedBlock> live_blocks;

uint8_t* Reserve(size_t size, uint8_t** base) {
  if (size > 0x40000000u) return NULL;  // as an exhausted allocator would refuse it
  size_t pages = (size + kPage - 1) / kPage;
  if (pages == 0) pages = 1;
  *base = static_cast<uint8_t*>(
      VirtualAlloc(NULL, (pages + 1) * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (*base == NULL) return NULL;
  DWORD old = 0;
  VirtualProtect(*base + pages * kPage, kPage, PAGE_NOACCESS, &old);
  return *base + pages * kPage - size;
}

HGLOBAL WINAPI GuardedAlloc(UINT flags, SIZE_T size) {
  if ((flags & GMEM_MOVEABLE) != 0) return GlobalAlloc(flags, size);
  uint8_t* base = NULL;
  uint8_t* block = Reserve(size, &base);
  if (block == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  // Pages come zeroed; fill them unless zeroing was asked for, so unset bytes show.
  if ((flags & GMEM_ZEROINIT) == 0) memset(block, 0xCD, size);
  live_blocks[block] = GuardedBlock{base, size};
  return block;
}

HGLOBAL WINAPI GuardedFree(HGLOBAL handle) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(handle));
  if (found == live_blocks.end()) return GlobalFree(handle);
  VirtualFree(found->second.base, 0, MEM_RELEASE);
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
  HGLOBAL moved = GuardedAlloc(flags & GMEM_ZEROINIT, size);
  if (moved == NULL) return NULL;
  size_t kept = found->second.size < size ? found->second.size : size;
  memcpy(moved, handle, kept);
  GuardedFree(handle);
  return moved;
}

struct Replacement {
  const char* name;
  void* function;
};
const Replacement kReplacements[] = {
    {"GlobalAlloc", reinterpret_cast<void*>(GuardedAlloc)},
    {"GlobalFree", reinterpret_cast<void*>(GuardedFree)},
    {"GlobalSize", reinterpret_cast<void*>(GuardedSize)},
    {"GlobalLock", reinterpret_cast<void*>(GuardedLock)},
    {"GlobalUnlock", reinterpret_cast<void*>(GuardedUnlock)},
    {"GlobalReAlloc", reinterpret_cast<void*>(GuardedReAlloc)},
};

// The guarded function for an import slot that holds `target`, or NULL.
void* ReplacementFor(uintptr_t target) {
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  for (const Replacement& r : kReplacements) {
    if (reinterpret_cast<uintptr_t>(GetProcAddress(kernel32, r.name)) == target) return r.function;
  }
  return NULL;
}

}  // namespace

// Every import slot is compared with the real functions' addresses, so the import's name form
// (by name, by ordinal, through a forwarder) does not matter.
int GuardModuleAllocations(HMODULE module) {
  uint8_t* base = reinterpret_cast<uint8_t*>(module);
  IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return 0;
  int replaced = 0;
  for (IMAGE_IMPORT_DESCRIPTOR* d =
           reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    for (IMAGE_THUNK_DATA* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
         slot->u1.Function != 0; ++slot) {
      void* replacement = ReplacementFor(slot->u1.Function);
      if (replacement == NULL) continue;
      DWORD old = 0;
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &old);
      slot->u1.Function = reinterpret_cast<uintptr_t>(replacement);
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), old, &old);
      ++replaced;
    }
  }
  return replaced;
}

int64_t GuardedBlockSize(const void* block) {
  auto found = live_blocks.find(static_cast<const uint8_t*>(block));
  return found == live_blocks.end() ? -1 : static_cast<int64_t>(found->second.size);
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

uint8_t* AllocateGuardedRegion(size_t size) {
  uint8_t* base = NULL;
  return Reserve(size, &base);
}

void ReleaseGuardedRegion(uint8_t* region) {
  if (region == NULL) return;
  MEMORY_BASIC_INFORMATION info;
  VirtualQuery(region, &info, sizeof(info));
  VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}
