// Handle, heap, page and GUI object counts of the running process.
#include "kit/reader/process_counts.h"

#include <stdint.h>
#include <windows.h>

#include <vector>

namespace {

// Every multiple of 4 that GetHandleInformation accepts, until 64K values (16K handles) past the
// last one found: a process's handles take the lowest free values, so they lie close together
// from the bottom up, however far up they reach. (The system's list of every handle,
// NtQuerySystemInformation, would be quicker, but Wine 8's server was seen to crash on it while
// other processes started and ended.)
uint32_t ProbeHandles() {
  uint32_t count = 0;
  uint32_t last = 0;
  for (uint32_t value = 4; value < (1u << 26) && value - last < 0x10000; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)), &flags)) {
      ++count;
      last = value;
    }
  }
  return count;
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != NULL;
}

// Wine's GDI handle table, which its PEB names as Windows' does, in entries of 24 bytes whose
// type byte (at 14) is 0 when the entry is free.
const size_t kWineGdiEntry = 24;
const size_t kWineGdiType = 14;
const uint32_t kWineGdiEntries = 0x10000;

const uint8_t* WineGdiTable() {
  const uint8_t* peb = NULL;
  __asm__("movl %%fs:0x30, %0" : "=r"(peb));  // the 32-bit TEB's pointer to the PEB
  return *reinterpret_cast<const uint8_t* const*>(peb + 0x94);
}

uint32_t CountWineGdiObjects(const uint8_t* table) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < kWineGdiEntries; ++i) {
    count += table[i * kWineGdiEntry + kWineGdiType] != 0 ? 1 : 0;
  }
  return count;
}

// The table is Wine's own and may change: it counts only if one brush made and deleted moves the
// count by one each way.
bool WineGdiTableCounts() {
  const uint8_t* table = WineGdiTable();
  if (table == NULL) return false;
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(table, &info, sizeof info) == 0 ||
      static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize <
          table + kWineGdiEntries * kWineGdiEntry) {
    return false;
  }
  uint32_t before = CountWineGdiObjects(table);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  uint32_t with = CountWineGdiObjects(table);
  DeleteObject(brush);
  uint32_t after = CountWineGdiObjects(table);
  return brush != NULL && with == before + 1 && after == before;
}

// Wine gives out USER handles as indices of its table, and finds an object by the index alone
// when the handle's upper half is 0: every window and menu of this process is among them.
uint32_t CountWineWindowsAndMenus() {
  uint32_t count = 0;
  const DWORD self = GetCurrentProcessId();
  for (uintptr_t value = 0x20; value < 0x10000; value += 2) {
    if (IsMenu(reinterpret_cast<HMENU>(value))) {
      ++count;
      continue;
    }
    HWND window = reinterpret_cast<HWND>(value);
    DWORD owner = 0;
    if (IsWindow(window) && GetWindowThreadProcessId(window, &owner) != 0 && owner == self) {
      ++count;
    }
  }
  return count;
}

// How the GUI objects are counted here, decided once.
enum GuiCount { kNotDecided, kBySystem, kByWineTables, kNotCounted };
GuiCount gui_count = kNotDecided;

GuiCount HowGuiObjectsAreCounted() {
  if (gui_count == kNotDecided) {
    if (!UnderWine()) {
      gui_count = kBySystem;
    } else {
      gui_count = WineGdiTableCounts() ? kByWineTables : kNotCounted;
    }
  }
  return gui_count;
}

// Sums one heap's busy entries; the heap is locked while it is walked, as HeapWalk asks.
void AddBusyEntries(HANDLE heap, uint64_t* bytes, uint32_t* blocks) {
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

}  // namespace

uint32_t CountOpenHandles() { return ProbeHandles(); }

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

const char* UserObjectsCounted() {
  return HowGuiObjectsAreCounted() == kByWineTables ? "windows and menus" : "USER objects";
}

ProcessCounts TakeProcessCounts() {
  ProcessCounts counts = {};
  CountBusyHeapMemory(&counts.heap_bytes, &counts.heap_blocks);
  counts.handles = CountOpenHandles();
  counts.committed = CountCommittedBytes();
  switch (HowGuiObjectsAreCounted()) {
    case kBySystem:
      counts.gui_measured = true;
      counts.gdi_objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
      counts.user_objects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
      break;
    case kByWineTables:
      counts.gui_measured = true;
      counts.gdi_objects = CountWineGdiObjects(WineGdiTable());
      counts.user_objects = CountWineWindowsAndMenus();
      break;
    default:
      break;
  }
  return counts;
}
