// The plug-in's half of a test plug-in's descriptor: the words that every descriptor carries with
// the same values, set as the contract gives them, and the rest from one record of the plug-in's
// own; and the texts it serves. For the test plug-ins, which fill a descriptor of their own.
#ifndef KIT_TESTS_SUPPORT_FIXED_WORDS_H
#define KIT_TESTS_SUPPORT_FIXED_WORDS_H

#include "kit/contract/descriptor.h"

inline void SetFixedWords(PluginDescriptor& d) {
  d.fixed_8 = kFixed8;
  d.fixed_16 = kFixed16;
  d.fixed_28 = kFixed28;
  d.fixed_36 = kFixed36;
  d.fixed_40 = kFixed40;
  d.fixed_44 = kFixed44;
  d.fixed_52 = kFixed52;
}

// What a test plug-in says of itself in its half of the descriptor.
struct TestPluginHalf {
  const char* name;
  const char* option_names;
  char* option_values;
  int32_t option_count;
  const char* file_mask;
  PluginCommand* commands;
  int32_t command_count;
  GetTextCallback get_text;
  ShowDialogCallback show_options;
  ProbeCallback probe;
  ConvertCallback convert;
};

// Whether a plug-in with `commands` serves a text for `id`, as every converter does: its title,
// description, file type and menu, and each command's caption.
inline bool ServesText(int32_t id, const PluginCommand* commands, int32_t command_count) {
  if (id == kTextTitle || id == kTextDescription || id == kTextFileType || id == kMenuId) {
    return true;
  }
  for (int32_t i = 0; i < command_count; ++i) {
    if (commands[i].command_id == id) return true;
  }
  return false;
}

// Writes the plug-in's half of `d` from `half`, as an entry does at every call, and gives `d`.
inline PluginDescriptor* FillPluginHalf(PluginDescriptor& d, const TestPluginHalf& half) {
  d.size = kDescriptorSize;
  d.name = half.name;
  SetFixedWords(d);
  d.option_names = half.option_names;
  d.option_values = half.option_values;
  d.option_count = half.option_count;
  d.file_mask = half.file_mask;
  d.menu_id = kMenuId;
  d.command_count = half.command_count;
  d.commands = half.commands;
  d.get_text = half.get_text;
  d.show_options = half.show_options;
  d.probe = half.probe;
  d.convert = half.convert;
  return &d;
}

#endif
