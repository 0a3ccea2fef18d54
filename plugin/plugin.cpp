// The library's entry-point routine and Tarnivel_Plugin_Entry, which fills the plug-in's half of
// the descriptor and the command table.
#include "plugin/plugin.h"

#include "convert/converter.h"
#include "options/options.h"
#include "plugin/text_service.h"
#include "ui/commands.h"

// Static state of the host boundary, zero at load. DllMain writes module_handle; the entry point
// writes the plug-in's half of the descriptor and the command table, the reader the rest.
HINSTANCE module_handle;
PluginDescriptor plugin_descriptor;
static PluginCommand plugin_commands[2];

static const char kPluginName[] = "Tarnivel converter";
static const char kFileMask[] = "*.mtff";

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) module_handle = instance;
  return TRUE;
}

// Writes every word of the plug-in's half in offset order, then the command table. The reader's
// half, the reserved words and goto_position keep whatever they hold.
extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  PluginDescriptor& d = plugin_descriptor;
  d.size = sizeof(PluginDescriptor);
  d.name = kPluginName;
  d.fixed_8 = 10;
  d.fixed_16 = 1;
  d.option_names = OptionNames;
  d.option_values = OptionValues;
  d.fixed_28 = -2;
  d.option_count = kOptionCount;
  d.fixed_36 = 0;
  d.fixed_40 = -1;
  d.fixed_44 = 0;
  d.file_mask = kFileMask;
  d.fixed_52 = 1;
  d.menu_id = 50;
  d.command_count = 2;
  d.commands = plugin_commands;
  d.get_text = GetPluginText;
  d.show_options = ShowOptions;
  d.probe = ProbeFormat;
  d.convert = ConvertText;

  plugin_commands[0].command_id = 51;
  plugin_commands[0].handler = ShowAbout;
  plugin_commands[1].command_id = 52;
  plugin_commands[1].handler = ShowGoTo;
  return &d;
}
