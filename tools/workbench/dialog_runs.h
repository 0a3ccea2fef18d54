// The plug-in's three dialogs run headless through the dialog driver: which callback opens each,
// how the Go-to dialog tells the text positions, and how a run is printed.
#ifndef TOOLS_WORKBENCH_DIALOG_RUNS_H
#define TOOLS_WORKBENCH_DIALOG_RUNS_H

#include <functional>
#include <string>
#include <vector>

#include "tools/reader/dialog_driver.h"
#include "tools/reader/stand_in_reader.h"
#include "tools/workbench/text_ids.h"
#include "ui/command_table.h"

// The radio buttons of the Go-to dialog.
enum GoToChoice {
  kGoToBegin = IDC_GOTO_BEGIN,
  kGoToMiddle = IDC_GOTO_MIDDLE,
  kGoToEnd = IDC_GOTO_END
};

// The callback that opens `dialog`: show_options, or the handler of its command. Null when the
// plug-in has none.
ShowDialogCallback DialogCallback(const PluginDescriptor& d, DialogKind dialog);

// Runs `dialog` headless: `action` (may be empty) acts on it once it has been read, then `press`
// ends it. `opened` is false when the plug-in has no callback for it.
DialogRun RunPluginDialog(StandInReader* reader, DialogKind dialog, DialogPress press,
                          const std::function<void(HWND)>& action = nullptr);

// The reading position that the Go-to dialog writes when `choice` is confirmed. False when the
// dialog did not open, did not end by OK with kGoToChosen, or the safety timer ended it.
bool GoToPosition(StandInReader* reader, GoToChoice choice, uint32_t* position);

// The fields of option_values, one per name of option_names.
std::vector<std::string> OptionFields(const PluginDescriptor& d);

// Prints the caption and every control's class, text and state.
void PrintSnapshot(const DialogSnapshot& shown);

#endif
