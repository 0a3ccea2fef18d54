// The command table: one row per command of the plug-in's menu. The descriptor's command table,
// its count and the texts that get_text serves for the commands follow from it.
#ifndef UI_COMMAND_TABLE_H
#define UI_COMMAND_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "contract/descriptor.h"
#include "lang/dialog_text_tables.h"
#include "res/resource.h"
#include "ui/commands.h"

struct CommandSpec {
  // The command's number; the menu shows the text get_text serves for it, the string
  // command_id + kTextIdOffset.
  int32_t command_id;
  ShowDialogCallback handler;
  int32_t caption_text;         // that string: the menu item's text and the dialog's caption
  const int32_t* dialog_texts;  // the DialogTextTable of the command's dialog
};

// The template's own commands, by number.
const int32_t kAboutCommandId = 51;
const int32_t kGoToCommandId = 52;

// In the order of the menu.
inline constexpr CommandSpec kCommandTable[] = {
    {kAboutCommandId, ShowAbout, IDS_ABOUT_CAPTION, AboutDialogTexts},
    {kGoToCommandId, ShowGoTo, IDS_GOTO_CAPTION, GoToDialogTexts},
};

const int32_t kCommandCount = static_cast<int32_t>(std::size(kCommandTable));

#endif
