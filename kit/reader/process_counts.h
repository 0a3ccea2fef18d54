// Counting the process's open handles and busy heap memory, for leak checks that also work under
// Wine (where GetProcessHandleCount always answers 0).
#ifndef KIT_READER_PROCESS_COUNTS_H
#define KIT_READER_PROCESS_COUNTS_H

#include <stdint.h>

struct ProcessCounts {
  uint32_t handles;      // handle values that GetHandleInformation accepts
  uint64_t heap_bytes;   // bytes of the busy entries of every process heap
  uint32_t heap_blocks;  // number of those entries
  uint64_t committed;    // bytes of committed private pages (VirtualAlloc as well as heaps)
  uint32_t gdi_objects;  // GetGuiResources (0 where the system does not count them)
  uint32_t user_objects;
};

// The bytes of committed private pages of the process, from a walk over its address space.
uint64_t CountCommittedBytes();

// Takes both counts now. The caller should take its baseline after a warm-up, since the first
// calls into a module allocate things that stay for the life of the process.
ProcessCounts TakeProcessCounts();

// The open handles: every multiple of 4 up to `limit` that GetHandleInformation accepts.
uint32_t CountOpenHandles(uint32_t limit = 0x10000);

// The busy entries of every heap that GetProcessHeaps names (GlobalAlloc blocks are among them).
void CountBusyHeapMemory(uint64_t* bytes, uint32_t* blocks);

#endif
