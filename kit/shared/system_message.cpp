// The system's message text.
#include "kit/shared/system_message.h"

std::string SystemMessage(DWORD code) {
  char text[512] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                 sizeof(text), NULL);
  std::string message = text;
  size_t insert = message.find("%1");  // the message's place for a file name
  if (insert != std::string::npos) message.replace(insert, 2, "the file");
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "system error";
  return message + " (error " + std::to_string(code) + ")";
}
