// The record that the reader and the plug-in share: 38 little-endian 32-bit words, 152 bytes.
#ifndef MTFFCONV_PLUGIN_DESCRIPTOR_H
#define MTFFCONV_PLUGIN_DESCRIPTOR_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

// Callbacks of the plug-in, called by the reader.
typedef int32_t(WINAPI* GetTextCallback)(int32_t use_language_file, uint32_t reserved, int32_t id,
                                         char* out, int32_t max);
// One type serves both show_options and the command handlers. WINAPI is stdcall on 32-bit Windows,
// where the called function removes its arguments from the stack, so a parameter list changed on
// one side only unbalances the caller's stack.
typedef int32_t(WINAPI* ShowDialogCallback)(HWND parent);
typedef int32_t(WINAPI* ProbeCallback)(const uint8_t* data, uint32_t length, uint32_t reserved);
typedef int32_t(WINAPI* ConvertCallback)(const uint8_t* data, int32_t length, char** out_text,
                                         int32_t* out_length, uint32_t tab_width,
                                         uint32_t reserved);

// Functions of the reader, called by the plug-in.
typedef int32_t(WINAPI* DetectCodeFunction)(const char* text, int32_t length);
// No size is passed for the destination, so the function cannot learn from its arguments how much
// room there is.
typedef int32_t(WINAPI* RecodeFunction)(const char* source, int32_t length, char* destination,
                                        int32_t code);

// An element of the array behind commands; the entry point copies both words from kCommandTable.
struct PluginCommand {
  int32_t command_id;
  ShowDialogCallback handler;
};

// The entry point writes the plug-in's words (size to convert, except goto_position, which only the
// Go-to command writes). The reader writes language_dir to HostRecode. The reserved words are the
// reader's: the plug-in neither reads nor writes them.
struct PluginDescriptor {
  int32_t size;
  const char* name;
  // The number in a fixed or reserved name is the member's byte offset: this is the third word, at
  // 2 * 4 = 8.
  int32_t fixed_8;
  uint32_t reserved_12;
  int32_t fixed_16;
  // The names in field order, closed by an empty one. The present table gives E, RB, CHB and
  // COMBS, so 2 + 3 + 4 + 6 bytes and a last NUL make 16.
  const char* option_names;
  // The address of OptionValues itself, not a copy: StoreOptionValues changes what the reader
  // finds here without touching this word.
  char* option_values;
  int32_t fixed_28;
  int32_t option_count;
  int32_t fixed_36;
  int32_t fixed_40;
  int32_t fixed_44;
  const char* file_mask;
  int32_t fixed_52;
  int32_t menu_id;
  int32_t command_count;
  // Points to a static array of command_count elements, which the entry point fills after setting
  // this pointer but before it returns.
  PluginCommand* commands;
  uint32_t goto_position;
  GetTextCallback get_text;
  ShowDialogCallback show_options;
  ProbeCallback probe;
  ConvertCallback convert;
  uint32_t reserved_88;
  const char* language_dir;
  uint32_t reserved_96;
  // A pointer to the switch, not its value. PluginDialogLanguage passes on the address of this
  // member, so both a new pointer and a new value are seen.
  const int32_t* use_language_file;
  const char* language_name;
  int32_t* text_code;
  // This and HostRecode are null from load until the reader fills them in, so the entry point
  // cannot count on calling either.
  DetectCodeFunction HostDetectCode;
  RecodeFunction HostRecode;
  // Eight words from offset 120 bring the record to 120 + 8 * 4 = 152 bytes.
  uint32_t reserved_120[8];
};

// The result is the address of the static plugin_descriptor, the same on each call; the caller has
// nothing to free.
typedef PluginDescriptor*(WINAPI* PluginEntryFunction)();

// The layout is the interface: pin it.
static_assert(sizeof(void*) == 4, "the interface is 32-bit");
// Commands lie 8 bytes apart, so a third member here would misplace every command after the first.
static_assert(sizeof(PluginCommand) == 8, "PluginCommand is two words");
static_assert(sizeof(PluginDescriptor) == 152, "PluginDescriptor is 152 bytes");
// The total size alone would not show two swapped words, since each is 4 bytes; the offsets pin
// each member to its place.
static_assert(offsetof(PluginDescriptor, name) == 4, "name");
static_assert(offsetof(PluginDescriptor, fixed_8) == 8, "fixed_8");
static_assert(offsetof(PluginDescriptor, reserved_12) == 12, "reserved_12");
static_assert(offsetof(PluginDescriptor, fixed_16) == 16, "fixed_16");
static_assert(offsetof(PluginDescriptor, option_names) == 20, "option_names");
static_assert(offsetof(PluginDescriptor, option_values) == 24, "option_values");
static_assert(offsetof(PluginDescriptor, fixed_28) == 28, "fixed_28");
static_assert(offsetof(PluginDescriptor, option_count) == 32, "option_count");
static_assert(offsetof(PluginDescriptor, fixed_36) == 36, "fixed_36");
static_assert(offsetof(PluginDescriptor, fixed_40) == 40, "fixed_40");
static_assert(offsetof(PluginDescriptor, fixed_44) == 44, "fixed_44");
static_assert(offsetof(PluginDescriptor, file_mask) == 48, "file_mask");
static_assert(offsetof(PluginDescriptor, fixed_52) == 52, "fixed_52");
static_assert(offsetof(PluginDescriptor, menu_id) == 56, "menu_id");
static_assert(offsetof(PluginDescriptor, command_count) == 60, "command_count");
static_assert(offsetof(PluginDescriptor, commands) == 64, "commands");
static_assert(offsetof(PluginDescriptor, goto_position) == 68, "goto_position");
static_assert(offsetof(PluginDescriptor, get_text) == 72, "get_text");
static_assert(offsetof(PluginDescriptor, show_options) == 76, "show_options");
static_assert(offsetof(PluginDescriptor, probe) == 80, "probe");
static_assert(offsetof(PluginDescriptor, convert) == 84, "convert");
static_assert(offsetof(PluginDescriptor, reserved_88) == 88, "reserved_88");
static_assert(offsetof(PluginDescriptor, language_dir) == 92, "language_dir");
static_assert(offsetof(PluginDescriptor, reserved_96) == 96, "reserved_96");
static_assert(offsetof(PluginDescriptor, use_language_file) == 100, "use_language_file");
static_assert(offsetof(PluginDescriptor, language_name) == 104, "language_name");
static_assert(offsetof(PluginDescriptor, text_code) == 108, "text_code");
static_assert(offsetof(PluginDescriptor, HostDetectCode) == 112, "HostDetectCode");
static_assert(offsetof(PluginDescriptor, HostRecode) == 116, "HostRecode");
static_assert(offsetof(PluginDescriptor, reserved_120) == 120, "reserved_120");
static_assert(offsetof(PluginCommand, handler) == 4, "PluginCommand::handler");

#endif
