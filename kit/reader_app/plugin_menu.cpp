// The plug-in's texts, menu, option values and file version as the reader shows them.
#include "kit/reader_app/plugin_menu.h"

#include <vector>

#include "kit/reader_app/reader_app_res.h"

namespace {

// Room for the commands of the plug-in's menu (the identifiers set aside).
const int32_t kMaxCommands = IDM_PLUGIN_COMMAND_LAST - IDM_PLUGIN_COMMAND_FIRST + 1;

// The identifiers run from 1200 to 1263, so a table of 70 entries counts as 64. A missing table or
// a negative count gives 0, which makes this the bound that every index into the table is checked
// against.
int32_t CommandCount(const PluginDescriptor& d) {
  if (d.commands == NULL || d.command_count < 0) return 0;
  return d.command_count < kMaxCommands ? d.command_count : kMaxCommands;
}

// The NUL-terminated text at `text`, read no further than `end`.
std::string TextWithin(const char* text, const char* end) {
  const char* stop = text;
  while (stop < end && *stop != '\0') ++stop;
  return std::string(text, stop);
}

}  // namespace

HMENU MakePluginMenu(const PluginDescriptor& d, int32_t use_language_file, std::string* caption) {
  *caption = PluginText(d, use_language_file, d.menu_id);
  // An empty caption would leave an item on the menu bar that nobody could see.
  if (caption->empty()) *caption = "Plug-in";
  HMENU menu = CreatePopupMenu();
  for (int32_t i = 0; i < CommandCount(d); ++i) {
    std::string text = PluginText(d, use_language_file, d.commands[i].command_id);
    if (text.empty()) text = "Command " + std::to_string(d.commands[i].command_id);
    const UINT state = d.commands[i].handler != NULL ? MF_ENABLED : MF_GRAYED;
    // The identifier carries the index in the table, from which PluginCommandOf finds the entry
    // again. An entry without a handler is therefore greyed and not skipped.
    AppendMenuA(menu, MF_STRING | state, IDM_PLUGIN_COMMAND_FIRST + i, text.c_str());
  }
  if (d.show_options != NULL) {
    if (CommandCount(d) > 0) AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuA(menu, MF_STRING, IDM_PLUGIN_OPTIONS, "&Options...");
  }
  return menu;
}

const PluginCommand* PluginCommandOf(const PluginDescriptor& d, UINT command) {
  // Command 1203 is entry 3. Options, 1264, would be entry 64, which CommandCount never admits.
  const int32_t i = static_cast<int32_t>(command) - IDM_PLUGIN_COMMAND_FIRST;
  return i >= 0 && i < CommandCount(d) && d.commands[i].handler != NULL ? &d.commands[i] : NULL;
}

std::string OptionValuesText(const PluginDescriptor& d) {
  std::string shown;
  if (d.option_values == NULL) return shown;
  const char* value = d.option_values;
  // The values lie one after another, each closed by a NUL, in a block of fixed size. The end is
  // needed because the last one may lack its NUL.
  const char* values_end = d.option_values + kOptionValuesSize;  // every field is read within
  std::vector<std::string> names = OptionNames(d);
  for (size_t i = 0;
       i < names.size() && static_cast<int32_t>(i) < d.option_count && value < values_end; ++i) {
    std::string field = TextWithin(value, values_end);
    shown += (shown.empty() ? "" : " ") + names[i] + "=\"" + field + "\"";
    // Past the text and its NUL: "abc" takes 4 bytes, so the next value starts at offset 4.
    value += field.size() + 1;
  }
  return shown;
}

std::string PluginFileVersion(const std::string& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  std::vector<char> info(size);
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT fixed_size = 0;
  // The order matters: a size of 0 means no version resource and an empty buffer, and the query is
  // valid only once the buffer is filled. The result points into that buffer.
  if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, info.data()) ||
      !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size) ||
      fixed_size < sizeof(*fixed)) {
    return "none";
  }
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}
