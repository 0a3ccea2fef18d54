// Counting the process's open handles, busy heap memory, committed pages and GDI and USER objects,
// for leak checks that also work under Wine (where GetProcessHandleCount and GetGuiResources
// always answer 0).
#ifndef KIT_READER_PROCESS_COUNTS_H
#define KIT_READER_PROCESS_COUNTS_H

#include <stdint.h>

struct ProcessCounts {
  uint32_t handles;      // every open handle of the process, whatever its value
  uint64_t heap_bytes;   // bytes of the busy entries of every process heap
  uint32_t heap_blocks;  // number of those entries
  uint64_t committed;    // bytes of committed private pages (VirtualAlloc as well as heaps)
  // GDI and USER objects, when `gui_measured`: GetGuiResources on Windows; under Wine the live
  // entries of Wine's GDI handle table and the process's windows and menus (UserObjectsCounted
  // says which).
  bool gui_measured;
  uint32_t gdi_objects;
  uint32_t user_objects;
};

// The bytes of committed private pages of the process, from a walk over its address space.
uint64_t CountCommittedBytes();

// Takes the counts now. The caller should take its baseline after a warm-up, since the first
// calls into a module allocate things that stay for the life of the process.
ProcessCounts TakeProcessCounts();

// The open handles of this process: every value that GetHandleInformation accepts, probed until
// far past the last one found (handle values are not bounded by 0x10000).
uint32_t CountOpenHandles();

// The busy entries of every heap that GetProcessHeaps names (GlobalAlloc blocks are among them).
void CountBusyHeapMemory(uint64_t* bytes, uint32_t* blocks);

// What user_objects counts here, for messages: "USER objects", or under Wine "windows and menus".
const char* UserObjectsCounted();

#endif
