// A guarded allocator for the plug-in under check: its GlobalAlloc blocks are placed so that they
// end right before a page that cannot be touched, so a write (or read) past a block stops the
// plug-in at once, where it happened. Installed by patching the plug-in's import table.
#ifndef KIT_WORKBENCH_GUARDED_MEMORY_H
#define KIT_WORKBENCH_GUARDED_MEMORY_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "kit/shared/guarded_region.h"

// Points `module`'s imports of GlobalAlloc, GlobalFree, GlobalSize, GlobalLock, GlobalUnlock and
// GlobalReAlloc at the guarded allocator. Gives the number of import slots replaced.
int GuardModuleAllocations(HMODULE module);

// The size of the live guarded block that begins at `block`, or -1 when it is not one.
int64_t GuardedBlockSize(const void* block);

// The size of the fixed global block at `block`: a live guarded block, or one that the plug-in
// had from GlobalAlloc(GMEM_FIXED) by another way than its import (GetProcAddress); -1 when it
// is neither.
int64_t FixedBlockSize(const void* block);

// Whether the `size` bytes at `address` lie inside one live guarded block.
bool IsInGuardedBlock(const void* address, size_t size);

// Releases a block as the reader does: guarded blocks through the guarded allocator, others
// through GlobalFree.
void ReleaseBlock(void* block);

// The number of guarded blocks that have not been released.
size_t LiveGuardedBlocks();

#endif
