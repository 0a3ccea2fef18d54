// The record that the reader and the plug-in share: 38 little-endian 32-bit words, 152 bytes.
#ifndef KIT_CONTRACT_DESCRIPTOR_H
#define KIT_CONTRACT_DESCRIPTOR_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "kit/contract/option_values_size.h"

// Callbacks of the plug-in, called by the reader.
//
// get_text stores a text in `out`, `max` bytes, ended by a NUL, and gives the number of characters
// stored. A text that does not fit is cut, and the rule of the cut is the contract's: what is
// stored is the beginning of the text, at most max - 1 characters; a text that fits as it is
// written (a language file's line-break escape counted as its four characters) is stored whole.
// Where a longer text is cut within those bounds is the plug-in's choice (the template's rule,
// lang/text_lookup.h, stops before a piece that would not fit whole).
typedef int32_t(WINAPI* GetTextCallback)(int32_t use_language_file, uint32_t reserved, int32_t id,
                                         char* out, int32_t max);
typedef int32_t(WINAPI* ShowDialogCallback)(HWND parent);
typedef int32_t(WINAPI* ProbeCallback)(const uint8_t* data, uint32_t length, uint32_t reserved);
typedef int32_t(WINAPI* ConvertCallback)(const uint8_t* data, int32_t length, char** out_text,
                                         int32_t* out_length, uint32_t tab_width,
                                         uint32_t reserved);

// Functions of the reader, called by the plug-in.
typedef int32_t(WINAPI* DetectCodeFunction)(const char* text, int32_t length);
typedef int32_t(WINAPI* RecodeFunction)(const char* source, int32_t length, char* destination,
                                        int32_t code);

// The numbers that the reader and the plug-in share.

// The probe's results: the document is claimed (also for one too short to tell), or declined.
const int32_t kProbeClaimed = -2;
const int32_t kProbeDeclined = -1;

// The converter's results.
enum ConvertResult { kConverted = 0, kNotThisFormat = 1, kOutOfMemory = 2 };

// What the Go-to command gives after OK, with the chosen position in goto_position; 0 after
// Cancel. Not IDOK, so the reader can tell it from a plain button value.
const int32_t kGoToChosen = 2;

// The plug-in's menu; the same number is a text that get_text serves, and so is the number of
// each command of the command table.
const int32_t kMenuId = 50;

// The other texts that get_text serves. A text number plus kTextIdOffset is the text's identifier
// in the string table and in language files.
const int32_t kTextTitle = 1;
const int32_t kTextDescription = 2;
const int32_t kTextFileType = 3;
const int32_t kTextIdOffset = 1010;

// The words whose meaning belongs to the reader: the plug-in stores them at every entry call.
const int32_t kFixed8 = 10;
const int32_t kFixed16 = 1;
const int32_t kFixed28 = -2;
const int32_t kFixed36 = 0;
const int32_t kFixed40 = -1;
const int32_t kFixed44 = 0;
const int32_t kFixed52 = 1;

// One entry of the command table.
struct PluginCommand {
  int32_t command_id;          // the command's number, also the number of its menu text
  ShowDialogCallback handler;  // carries the command out, with the reader's window as parent
};

// The entry point writes the plug-in's words at every call (size to convert, except
// goto_position, which only the Go-to command writes). The reader writes language_dir to
// HostRecode. The reserved words are the reader's: the plug-in neither reads nor writes them.
struct PluginDescriptor {
  int32_t size;              // kDescriptorSize
  const char* name;          // the plug-in's name, from the profile
  int32_t fixed_8;           // kFixed8
  uint32_t reserved_12;      // the reader's
  int32_t fixed_16;          // kFixed16
  const char* option_names;  // the names of the options, each NUL-terminated, then an empty one
  char* option_values;       // OptionValues, kOptionValuesSize bytes, which the reader may keep
  int32_t fixed_28;          // kFixed28
  int32_t option_count;      // the number of options
  int32_t fixed_36;          // kFixed36
  int32_t fixed_40;          // kFixed40
  int32_t fixed_44;          // kFixed44
  const char* file_mask;     // the documents the plug-in converts, from the profile
  int32_t fixed_52;          // kFixed52
  int32_t menu_id;           // kMenuId
  int32_t command_count;     // the entries of `commands`
  PluginCommand* commands;   // the command table
  uint32_t goto_position;    // the position chosen in the Go-to dialog; 0 until then
  GetTextCallback get_text;  // GetPluginText
  ShowDialogCallback show_options;    // ShowOptions: the Options dialog
  ProbeCallback probe;                // ProbeFormat
  ConvertCallback convert;            // ConvertText
  uint32_t reserved_88;               // the reader's
  const char* language_dir;           // the reader's: where its language files lie
  uint32_t reserved_96;               // the reader's
  const int32_t* use_language_file;   // the reader's switch: non-zero, dialogs use language files
  const char* language_name;          // the reader's current interface language
  int32_t* text_code;                 // the reader's current text code; -1 until it is detected
  DetectCodeFunction HostDetectCode;  // the reader's: tells the text code of a text
  RecodeFunction HostRecode;  // the reader's: rewrites a text in place, gives its new length
  uint32_t reserved_120[8];   // the reader's
};

const int32_t kDescriptorSize = 152;

typedef PluginDescriptor*(WINAPI* PluginEntryFunction)();

// The layout is the interface: pin it.
static_assert(sizeof(void*) == 4, "the interface is 32-bit");
static_assert(sizeof(PluginCommand) == 8, "PluginCommand is two words");
static_assert(sizeof(PluginDescriptor) == kDescriptorSize, "PluginDescriptor is 152 bytes");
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

// The one function a plug-in exports, by its undecorated name (plugin/plugin.def.in spells it
// too: a .def file includes nothing).
const char kEntryName[] = "Tarnivel_Plugin_Entry";

// What the reader does that a plug-in may count on: the size of the buffer it hands get_text, and
// the tab width it converts with until the user picks another.
const int32_t kTextBufferSize = 1024;
const uint32_t kDefaultTabWidth = 4;

// The byte that the stand-in readers fill a fresh block of the plug-in's with, unless the plug-in
// asked for a zeroed one, so that a text the plug-in leaves unwritten shows.
const unsigned char kFreshBlockFill = 0xCD;

#endif
