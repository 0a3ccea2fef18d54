// What the stand-in reader shows of a plug-in: its texts, its menu built from its command table,
// its option values decoded by their names, and its file's version.
#ifndef KIT_READER_APP_PLUGIN_MENU_H
#define KIT_READER_APP_PLUGIN_MENU_H

#include <windows.h>

#include <string>

#include "kit/contract/descriptor.h"
#include "kit/shared/plugin_calls.h"

// A new popup menu: one item per entry of the command table, captioned with the command's text
// (greyed when the entry has no handler), then Options when the plug-in has them. Its own caption,
// the text of menu_id, goes to `caption`.
HMENU MakePluginMenu(const PluginDescriptor& d, int32_t use_language_file, std::string* caption);

// The entry of the command table that the menu item `command` stands for, or NULL (also for an
// entry without a handler).
const PluginCommand* PluginCommandOf(const PluginDescriptor& d, UINT command);

// The stored option values by name: E="abc" RB="1" CHB="ON" COMBS="2".
std::string OptionValuesText(const PluginDescriptor& d);

// The file version of the DLL at `path` ("1.3.0.0"), or "none".
std::string PluginFileVersion(const std::string& path);

#endif
