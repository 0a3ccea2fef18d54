// Address checks on a loaded module, from its PE headers and VirtualQuery.
#include "tools/workbench/plugin_image.h"

#include <stdint.h>

// Reads the headers in memory, so `module` must be mapped as an image. The end is exclusive: with
// a base of 0x10000000 and an image size of 0x5000, 0x10004FFF is inside and 0x10005000 is not.
bool IsInModule(HMODULE module, const void* address) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const uint8_t* p = static_cast<const uint8_t*>(address);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

bool IsReadable(const void* address, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(address);
  const uint8_t* end = p + size;
  // The second test catches a size that wraps around the address space.
  if (p == NULL || end < p) return false;
  while (p < end) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(p, &info, sizeof(info)) == 0 || info.State != MEM_COMMIT) return false;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if ((info.Protect & readable) == 0 || (info.Protect & PAGE_GUARD) != 0) return false;
    // RegionSize counts from BaseAddress, the start of the page that holds `p`; adding it to `p`
    // would skip bytes of the next region.
    p = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

std::string TextProblem(const char* text, size_t limit) {
  std::string value;
  if (ReadText(text, limit, &value)) return "";
  if (text == NULL) return "is null";
  // ReadText leaves what it read before failing, so a full `value` means that no NUL came within
  // the limit.
  if (value.size() == limit) return "is longer than " + std::to_string(limit) + " characters";
  return "does not point to readable memory";
}

bool ReadText(const char* text, size_t limit, std::string* value) {
  value->clear();
  for (size_t i = 0; i < limit; ++i) {
    // Checked byte by byte, since a short text may end right before an unreadable page.
    if (!IsReadable(text + i, 1)) return false;
    if (text[i] == '\0') return true;
    value->push_back(text[i]);
  }
  return false;
}
