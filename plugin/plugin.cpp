// The library's entry-point routine and Tarnivel_Plugin_Entry, which fills the plug-in's half of
// the descriptor and the command table.
#include "plugin/plugin.h"

#include "convert/converter.h"
#include "options/options.h"
#include "plugin/text_service.h"
#include "profile.h"
#include "ui/command_table.h"

// Static state of the host boundary, zero at load. DllMain writes module_handle; the entry point
// writes the plug-in's half of the descriptor and the command table, the reader the rest.
HINSTANCE module_handle;
PluginDescriptor plugin_descriptor;
static PluginCommand plugin_commands[kCommandCount];

static const char kPluginName[] = CONVERTER_DESCRIPTOR_NAME;
static const char kFileMask[] = CONVERTER_FILE_MASK;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) module_handle = instance;
  return TRUE;
}

// Writes every word of the plug-in's half in offset order, then the command table. The reader's
// half, the reserved words and goto_position keep whatever they hold.
extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  PluginDescriptor& d = plugin_descriptor;
  d.size = kDescriptorSize;
  d.name = kPluginName;
  d.fixed_8 = kFixed8;
  d.fixed_16 = kFixed16;
  d.option_names = OptionNames;
  d.option_values = OptionValues;
  d.fixed_28 = kFixed28;
  d.option_count = kOptionCount;
  d.fixed_36 = kFixed36;
  d.fixed_40 = kFixed40;
  d.fixed_44 = kFixed44;
  d.file_mask = kFileMask;
  d.fixed_52 = kFixed52;
  d.menu_id = kMenuId;
  d.command_count = kCommandCount;
  d.commands = plugin_commands;
  d.get_text = GetPluginText;
  d.show_options = ShowOptions;
  d.probe = ProbeFormat;
  d.convert = ConvertText;

  for (int32_t i = 0; i < kCommandCount; ++i) {
    plugin_commands[i].command_id = kCommandTable[i].command_id;
    plugin_commands[i].handler = kCommandTable[i].handler;
  }
  return &d;
}
