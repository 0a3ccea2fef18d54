// get_text into a guarded buffer.
#include "tools/workbench/plugin_text.h"

#include <string.h>

#include "tools/workbench/crash_guard.h"
#include "tools/workbench/guarded_memory.h"

std::string PluginText(const PluginDescriptor& d, int32_t use_language_file, int32_t number) {
  if (d.get_text == NULL) return "";
  char* buffer = reinterpret_cast<char*>(AllocateGuardedRegion(kTextBufferSize));
  // A get_text that stores nothing leaves this NUL, so the text comes out as "".
  buffer[0] = '\0';
  {
    InCallback in("get_text");
    d.get_text(use_language_file, 0, number, buffer, kTextBufferSize);
  }
  // The search is bounded: with no NUL in the 1024 bytes the text is all of them, and the
  // untouchable page behind is not read.
  const char* nul = static_cast<const char*>(memchr(buffer, '\0', kTextBufferSize));
  std::string text(buffer, nul != NULL ? static_cast<size_t>(nul - buffer) : kTextBufferSize);
  ReleaseGuardedRegion(reinterpret_cast<uint8_t*>(buffer));
  return text;
}
