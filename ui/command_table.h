// The command table: one row per command of the plug-in's menu. The descriptor's command table,
// its count and the texts that get_text serves for the commands follow from it.
#ifndef UI_COMMAND_TABLE_H
#define UI_COMMAND_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "kit/contract/descriptor.h"
#include "ui/about_dialog.h"
#include "ui/goto_dialog.h"

struct CommandSpec {
  // The command's number. The menu shows the text get_text serves for it, the string
  // command_id + kTextIdOffset, which is also its dialog's caption.
  int32_t command_id;
  ShowDialogCallback handler;
  const int32_t* dialog_texts;  // the DialogTextTable of the command's dialog
};

// The commands, by number. A new command takes a number whose caption's string is in no use
// (workbench info lists the free numbers).
const int32_t kAboutCommandId = 51;
const int32_t kGoToCommandId = 52;

// In the order of the menu.
inline constexpr CommandSpec kCommandTable[] = {
    {kAboutCommandId, ShowAbout, AboutDialogTexts},
    {kGoToCommandId, ShowGoTo, GoToDialogTexts},
};

const int32_t kCommandCount = static_cast<int32_t>(std::size(kCommandTable));

#endif
