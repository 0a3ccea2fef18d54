// The calls that the tools share.
#include "kit/shared/plugin_calls.h"

#include <stdlib.h>
#include <string.h>

#include "kit/shared/guarded_region.h"
#include "kit/shared/running_callback.h"

std::string PluginText(const PluginDescriptor& d, int32_t use_language_file, int32_t number) {
  if (d.get_text == NULL) return "";
  char* buffer = reinterpret_cast<char*>(AllocateGuardedRegion(kTextBufferSize));
  if (buffer == NULL) return "";
  buffer[0] = '\0';
  {
    InCallback in("get_text");
    d.get_text(use_language_file, 0, number, buffer, kTextBufferSize);
  }
  const char* nul = static_cast<const char*>(memchr(buffer, '\0', kTextBufferSize));
  std::string text(buffer, nul != NULL ? static_cast<size_t>(nul - buffer) : kTextBufferSize);
  ReleaseGuardedRegion(reinterpret_cast<uint8_t*>(buffer));
  return text;
}

ShowDialogCallback CommandHandler(const PluginDescriptor& d, int32_t command_id) {
  if (d.command_count <= 0 || d.command_count > kMostListed ||
      !IsReadable(d.commands, sizeof(PluginCommand) * static_cast<size_t>(d.command_count))) {
    return NULL;
  }
  for (int32_t i = 0; i < d.command_count; ++i) {
    if (d.commands[i].command_id == command_id) return d.commands[i].handler;
  }
  return NULL;
}

std::vector<std::string> OptionNames(const PluginDescriptor& d) {
  std::vector<std::string> names;
  const char* name = d.option_names;
  std::string text;
  while (name != NULL && names.size() <= static_cast<size_t>(kMostListed) &&
         ReadText(name, 256, &text) && !text.empty()) {
    names.push_back(text);
    name += text.size() + 1;
  }
  return names;
}

const char* ProbeResultMeaning(int32_t result) {
  if (result == kProbeClaimed) return "claimed";
  if (result == kProbeDeclined) return "declined";
  return "not a result the reader knows";
}

const char* ConvertResultMeaning(int32_t result) {
  switch (result) {
    case kConverted:
      return "converted";
    case kNotThisFormat:
      return "not this format";
    case kOutOfMemory:
      return "out of memory";
    default:
      return "not a result the reader knows";
  }
}

bool ReadText(const char* text, size_t limit, std::string* value) {
  value->clear();
  for (size_t i = 0; i < limit; ++i) {
    if (!IsReadable(text + i, 1)) return false;
    if (text[i] == '\0') return true;
    value->push_back(text[i]);
  }
  return false;
}

uint32_t CallLimitSeconds(const char* variable, uint32_t fallback) {
  char text[16] = "";
  DWORD n = GetEnvironmentVariableA(variable, text, sizeof text);
  if (n == 0 || n >= sizeof text) return fallback;
  unsigned long seconds = strtoul(text, NULL, 10);
  return seconds >= 1 && seconds <= 86400 ? static_cast<uint32_t>(seconds) : fallback;
}
