// The text numbers that get_text serves, and the compile-time checks that keep their texts apart:
// a command's number names the string of its caption, which no other text may share.
#ifndef PLUGIN_TEXT_NUMBERS_H
#define PLUGIN_TEXT_NUMBERS_H

#include <stddef.h>
#include <stdint.h>

#include "kit/contract/descriptor.h"
#include "lang/dialog_text_tables.h"
#include "options/options_dialog_texts.h"
#include "res/resource.h"
#include "ui/command_table.h"

// The numbers served besides the commands'.
inline constexpr int32_t kFixedTextNumbers[] = {kTextTitle, kTextDescription, kTextFileType,
                                                kMenuId};

constexpr bool IsServedTextNumber(int32_t number) {
  for (int32_t fixed : kFixedTextNumbers) {
    if (fixed == number) return true;
  }
  for (const CommandSpec& command : kCommandTable) {
    if (command.command_id == number) return true;
  }
  return false;
}

// ---- The checks ----

// Whether `table` (a DialogTextTable) gives `text_id` to one of its controls.
constexpr bool GivesToAControl(const int32_t* table, int32_t text_id) {
  for (const int32_t* pair = table + 2; pair[0] != 0; pair += 2) {
    if (pair[1] == text_id) return true;
  }
  return false;
}

// Every number is served once: no two commands share a number, nor a command one of the others.
constexpr bool ServedNumbersAreDistinct() {
  for (size_t i = 0; i < std::size(kCommandTable); ++i) {
    for (int32_t fixed : kFixedTextNumbers) {
      if (kCommandTable[i].command_id == fixed) return false;
    }
    for (size_t j = i + 1; j < std::size(kCommandTable); ++j) {
      if (kCommandTable[i].command_id == kCommandTable[j].command_id) return false;
    }
  }
  return true;
}

// Each command's number names its caption's string, which its dialog takes as its caption.
constexpr bool CommandNumbersNameTheirCaptions() {
  for (const CommandSpec& command : kCommandTable) {
    if (command.dialog_texts[1] != command.command_id + kTextIdOffset) return false;
  }
  return true;
}

// A command's caption is the caption of its own dialog only, and the text of no control; the
// menu's text is no dialog's text at all.
constexpr bool CommandTextsMeetNoOtherText() {
  const int32_t menu_text = kMenuId + kTextIdOffset;
  if (OptionsDialogTexts[1] == menu_text || GivesToAControl(OptionsDialogTexts, menu_text)) {
    return false;
  }
  for (const CommandSpec& command : kCommandTable) {
    const int32_t text = command.command_id + kTextIdOffset;
    if (OptionsDialogTexts[1] == text || GivesToAControl(OptionsDialogTexts, text)) return false;
    for (const CommandSpec& other : kCommandTable) {
      if (GivesToAControl(other.dialog_texts, text)) return false;
      if (&other != &command && other.dialog_texts[1] == text) return false;
      if (other.dialog_texts[1] == menu_text || GivesToAControl(other.dialog_texts, menu_text)) {
        return false;
      }
    }
  }
  return true;
}

static_assert(kTextTitle + kTextIdOffset == IDS_PLUGIN_TITLE, "text 1");
static_assert(kTextDescription + kTextIdOffset == IDS_PLUGIN_DESCRIPTION, "text 2");
static_assert(kTextFileType + kTextIdOffset == IDS_FILE_TYPE, "text 3");
static_assert(kMenuId + kTextIdOffset == IDS_MENU, "text 50");
static_assert(ServedNumbersAreDistinct(), "every command needs a number of its own");
static_assert(CommandNumbersNameTheirCaptions(),
              "a command's number plus kTextIdOffset must be its caption's string, which is its "
              "dialog's caption");
static_assert(CommandTextsMeetNoOtherText(),
              "a command's number names a string that another text of the plug-in already uses: "
              "give the command a number whose string is free (workbench info lists them)");

#endif
