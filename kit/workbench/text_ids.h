// Every text that the reader or a dialog asks the plug-in for, learnt from the DLL itself: the
// numbers that get_text serves (the contract's and those of the plug-in's command table), and the
// texts of each dialog, found by running it with a language file whose every entry names its own
// identifier; the dialog templates of the module describe the controls.
#ifndef KIT_WORKBENCH_TEXT_IDS_H
#define KIT_WORKBENCH_TEXT_IDS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "kit/contract/descriptor.h"
#include "kit/reader/stand_in_reader.h"

// A dialog of the plug-in: kOptionsDialog, or the number of the command that opens it.
typedef int32_t DialogKind;
const DialogKind kNoDialog = -1;
const DialogKind kOptionsDialog = 0;

const int32_t kCaption = -1;  // `control` of a dialog's caption

// One use of a text: by the text service under `text_number`, or by `control` of `dialog`.
struct TextUse {
  int32_t text_id;
  int32_t text_number;  // the number that get_text takes, or 0
  DialogKind dialog;
  int32_t control;
  std::string what;
};

// The numbers that get_text serves: the contract's (title, description, file type, menu) and the
// number of each command of `d`'s table.
std::vector<int32_t> ServedTextNumbers(const PluginDescriptor& d);

// The identifier of the text that get_text serves under `number`, or 0 for a number it does not.
int32_t TextIdOfNumber(const PluginDescriptor& d, int32_t number);

// The plug-in's dialogs: the Options dialog, then the dialog of each command of `d`'s table.
std::vector<DialogKind> PluginDialogs(const PluginDescriptor& d);

// The name of a dialog for messages: "Options dialog", "dialog of command 51".
std::string DialogName(DialogKind dialog);

// Learns the uses of the plug-in that `reader` has loaded: its served texts, and each dialog's
// caption and controls from one run of the dialog with a marker language file under `identity`
// (none when `identity` is empty). The reader's language settings are restored afterwards. Gives
// what could not be learnt, one line each.
std::vector<std::string> LearnTextUses(StandInReader* reader, const std::string& identity);

// The uses learnt, by ascending text identifier.
const std::vector<TextUse>& TextUses();

// The identifiers of TextUses(), each once, in ascending order.
std::vector<int32_t> AskedTextIds();

// Whether the plug-in asks for `text_id`.
bool IsAskedTextId(int32_t text_id);

#endif
