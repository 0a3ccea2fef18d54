// The plug-in's dialogs run headless through the dialog driver: which callback opens each, how a
// Go-to command tells the text positions, and how a run is printed.
#ifndef KIT_WORKBENCH_DIALOG_RUNS_H
#define KIT_WORKBENCH_DIALOG_RUNS_H

#include <functional>
#include <string>
#include <vector>

#include "kit/reader/dialog_driver.h"
#include "kit/reader/stand_in_reader.h"
#include "kit/workbench/text_ids.h"

// The callback that opens `dialog`: show_options, or the handler of its command. Null when the
// plug-in has none.
ShowDialogCallback DialogCallback(const PluginDescriptor& d, DialogKind dialog);

// Runs `dialog` headless: `action` (may be empty) acts on it once it has been read, then `press`
// ends it. `opened` is false when the plug-in has no callback for it. The snapshot `shown` says
// which of the plug-in's dialog templates the dialog was made from (template_watch.h).
DialogRun RunPluginDialog(StandInReader* reader, DialogKind dialog, DialogPress press,
                          const std::function<void(HWND)>& action = nullptr);

// The reading positions that a Go-to command offers: the first command whose dialog, confirmed
// with OK, gives kGoToChosen; each of its radio buttons chosen in turn, in the dialog's order,
// with the position it writes into goto_position. Empty when no command does.
std::vector<uint32_t> GoToPositions(StandInReader* reader);

// The fields of option_values, one per name of option_names.
std::vector<std::string> OptionFields(const PluginDescriptor& d);

// Prints the caption and every control's class, text and state.
void PrintSnapshot(const DialogSnapshot& shown);

#endif
