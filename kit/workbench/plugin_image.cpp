// Address checks on a loaded module, from its PE headers and VirtualQuery.
#include "kit/workbench/plugin_image.h"

#include <stdint.h>

#include "kit/shared/memory_access.h"

bool IsInModule(HMODULE module, const void* address) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const uint8_t* p = static_cast<const uint8_t*>(address);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

std::string TextProblem(const char* text, size_t limit) {
  std::string value;
  if (ReadText(text, limit, &value)) return "";
  if (text == NULL) return "is null";
  if (value.size() == limit) return "is longer than " + std::to_string(limit) + " characters";
  return "does not point to readable memory";
}
