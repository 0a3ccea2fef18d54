// Whether memory that the plug-in names can be touched, asked of VirtualQuery before a tool
// reads or writes it.
#ifndef KIT_SHARED_MEMORY_ACCESS_H
#define KIT_SHARED_MEMORY_ACCESS_H

#include <stddef.h>
#include <windows.h>

// Whether `size` bytes from `address` are committed memory, not a guard page, whose protection is
// one of `protections` (PAGE_* values or'ed together).
bool HasAccess(const void* address, size_t size, DWORD protections);

// Whether `size` bytes from `address` are committed, readable memory.
bool IsReadable(const void* address, size_t size);

// Whether `size` bytes from `address` are committed memory that can be read and written.
bool IsWritable(const void* address, size_t size);

#endif
