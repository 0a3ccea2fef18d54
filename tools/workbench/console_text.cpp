// Escaping and describing, for messages.
#include "tools/workbench/console_text.h"

#include <stdint.h>
#include <stdio.h>

// Makes bytes and addresses printable for messages: quoted with C-like escapes, as a JSON string,
// or as a module name with an offset.
std::string Shown(const std::string& text) {
  std::string shown = "\"";
  // Taken as unsigned, bytes from 0x80 up are not negative, so they miss the test for control
  // characters and stay unchanged.
  for (unsigned char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\\' || c == '"') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 32 || c == 127) {
      char hex[8];
      snprintf(hex, sizeof(hex), "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "\"";
}

std::string Json(const std::string& text) {
  std::string json = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char escape[8];
      snprintf(escape, sizeof(escape), "\\u%04x", c);
      json += escape;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

std::string DescribeAddress(const void* address) {
  char text[MAX_PATH + 32];
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module) &&
      GetModuleFileNameA(module, path, MAX_PATH) > 0) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
      if (*p == '\\' || *p == '/') name = p + 1;
    }
    // An offset stays the same wherever the DLL is loaded: address 0x10001234 in x.dll at
    // 0x10000000 gives x.dll+0x1234.
    snprintf(text, sizeof(text), "%s+0x%lx", name,
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address) -
                                        reinterpret_cast<uintptr_t>(module)));
  } else {
    // Reached when the address lies in no loaded module, as after a call through a null pointer.
    snprintf(text, sizeof(text), "0x%08lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
  }
  return text;
}
