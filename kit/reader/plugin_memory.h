// The plug-in's global memory as the kit's tools hand it out: one replacement of GlobalAlloc,
// GlobalReAlloc, GlobalFree, GlobalSize, GlobalLock and GlobalUnlock, put into the plug-in's
// imports when the stand-in reader loads it. A fresh fixed block comes filled with kFreshBlockFill
// unless the plug-in asked for a zeroed one, so that a text it leaves unwritten shows. The blocks
// it takes are followed, so a tool can tell a fresh block of the plug-in's from anything else it
// hands back; on request (the workbench's) each fixed block ends right before an untouchable page,
// so that a write or read past it stops the plug-in at once, where it happens.
#ifndef KIT_READER_PLUGIN_MEMORY_H
#define KIT_READER_PLUGIN_MEMORY_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "kit/reader/import_patch.h"

// Points `module`'s imports of the six functions at the replacement.
void ReplacePluginMemory(HMODULE module);

// The replacements by the names of the functions they replace, for a tool that also hands them
// out when the plug-in fetches a function with GetProcAddress.
extern const ImportReplacement kPluginMemoryFunctions[];
extern const int kPluginMemoryFunctionCount;

// The stand-in reader's settings, read at each of the plug-in's GlobalAlloc calls (what they mean:
// stand_in_reader.h); NULL for either gives every call a block, filled.
void UseAllocationSettings(int* allocations_until_failure, const bool* fill_fresh_blocks);

// From now on each fixed block that the plug-in takes ends right before an untouchable page.
void PlaceBlocksBeforeGuardPages();

// Forgets the blocks followed so far: from now on only the blocks the plug-in takes afresh count.
void ForgetPluginBlocks();

// Whether `block` is a GMEM_FIXED block that the plug-in took from GlobalAlloc (or GlobalReAlloc)
// since ForgetPluginBlocks and has not freed (the latest few hundred, when it takes many).
bool IsFreshFixedBlock(const void* block);

// The size of the live block before a guard page that begins at `block`, or -1 when it is none.
int64_t GuardedBlockSize(const void* block);

// The size of the fixed global block at `block`: a live block before a guard page, or any other
// block from GlobalAlloc(GMEM_FIXED), also one that the plug-in took by another way than its
// import (GetProcAddress); -1 when it is neither.
int64_t FixedBlockSize(const void* block);

// Whether the `size` bytes at `address` lie inside one live block before a guard page.
bool IsInGuardedBlock(const void* address, size_t size);

// Releases a block of the plug-in's as the reader does, whichever way it was placed.
void ReleasePluginBlock(void* block);

// The number of blocks before a guard page that have not been released.
size_t LiveGuardedBlocks();

#endif
