// Escaping and describing, for messages.
#include "kit/workbench/console_text.h"

#include <stdio.h>

#include "kit/shared/crash_handler.h"

std::string Shown(const std::string& text) {
  std::string shown = "\"";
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

// The plug-in's texts and the paths are in the ANSI code page: each character goes out as the
// UTF-16 code unit it stands for.
std::string Json(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  int n = text.empty() ? 0
                       : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                             &wide[0], static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
  std::string json = "\"";
  for (wchar_t c : wide) {
    if (c == L'"' || c == L'\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char escape[8];
      snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
      json += escape;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

std::string DescribeAddress(const void* address) {
  char text[MAX_PATH + 32];
  DescribeCodeAddress(address, text, sizeof text);
  return text;
}
