// Handle and heap counts of the running process.
#include "kit/reader/process_counts.h"

#include <stdint.h>
#include <windows.h>

#include <vector>

uint32_t CountOpenHandles(uint32_t limit) {
  uint32_t count = 0;
  for (uint32_t value = 4; value < limit; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)), &flags)) {
      ++count;
    }
  }
  return count;
}

// Sums one heap's busy entries; the heap is locked while it is walked, as HeapWalk asks.
static void AddBusyEntries(HANDLE heap, uint64_t* bytes, uint32_t* blocks) {
  if (!HeapLock(heap)) return;
  PROCESS_HEAP_ENTRY entry = {};
  while (HeapWalk(heap, &entry)) {
    if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
      *bytes += entry.cbData;
      ++*blocks;
    }
  }
  HeapUnlock(heap);
}

void CountBusyHeapMemory(uint64_t* bytes, uint32_t* blocks) {
  *bytes = 0;
  *blocks = 0;
  // The list is sized first and taken again if heaps appeared in between.
  std::vector<HANDLE> heaps(16);
  for (;;) {
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count <= heaps.size()) {
      heaps.resize(count);
      break;
    }
    heaps.resize(count + 8);
  }
  for (HANDLE heap : heaps) AddBusyEntries(heap, bytes, blocks);
}

uint64_t CountCommittedBytes() {
  uint64_t bytes = 0;
  MEMORY_BASIC_INFORMATION info;
  const uint8_t* p = NULL;
  while (VirtualQuery(p, &info, sizeof info) != 0) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) bytes += info.RegionSize;
    const uint8_t* next = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
    if (next <= p) break;
    p = next;
  }
  return bytes;
}

ProcessCounts TakeProcessCounts() {
  ProcessCounts counts = {};
  CountBusyHeapMemory(&counts.heap_bytes, &counts.heap_blocks);
  counts.handles = CountOpenHandles();
  counts.committed = CountCommittedBytes();
  counts.gdi_objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  counts.user_objects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  return counts;
}
