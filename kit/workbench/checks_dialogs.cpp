// The dialog check: each dialog opened again and again in the check's language and ended in every
// way a user can end it, with the results, the values written and the growth of handles and heap
// watched.
#include <string.h>

#include "kit/workbench/check_list.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/dialog_runs.h"

namespace {

const int kRounds = 12;

struct Ending {
  DialogPress press;
  const char* name;
  bool confirms;
};
const Ending kEndings[] = {
    {DialogPress::kOkButton, "OK", true},
    {DialogPress::kEscapeKey, "Escape", false},
    {DialogPress::kCloseBox, "the close box", false},
    {DialogPress::kEnterKey, "Enter", true},
};

// Whether `result` is what the dialog may give for an ending: 0 when it is not confirmed; the
// address of option_values for the Options dialog confirmed; 0 or kGoToChosen for a command's.
bool ExpectedResult(const PluginDescriptor& d, DialogKind dialog, bool confirms, int32_t result) {
  if (!confirms) return result == 0;
  if (dialog == kOptionsDialog) {
    return result == static_cast<int32_t>(reinterpret_cast<intptr_t>(d.option_values));
  }
  return result == 0 || result == kGoToChosen;
}

std::string Expected(DialogKind dialog, bool confirms) {
  if (!confirms) return "0";
  return dialog == kOptionsDialog ? "the address of option_values"
                                  : "0 or " + std::to_string(kGoToChosen);
}

void OpenAndEnd(CheckContext* c, DialogKind dialog, const Ending& ending, bool* failed) {
  PluginDescriptor& d = c->descriptor();
  std::string values_before(d.option_values, d.option_values != NULL ? kOptionValuesSize : 0);
  d.goto_position = 99;
  DialogRun run = RunPluginDialog(c->reader, dialog, ending.press);
  std::string label = "the " + DialogName(dialog) + " ended by " + ending.name;
  if (run.unowned) {
    c->Fail(label + ": the dialog was opened without the owner it was given (the reader's window)");
  } else if (run.timed_out && !run.could_not_press.empty()) {
    // No person could have ended it this way either: not the plug-in's fault, nor a pass.
    c->passed_over.push_back(label + ": could not press (" + run.could_not_press + ")");
    return;
  } else if (!run.opened && run.owner_lost) {
    c->passed_over.push_back(label +
                             ": the stand-in reader's own window was lost again and again "
                             "(the system's desktop ended under it), so no dialog could open");
    return;
  } else if (!run.opened) {
    c->Fail(label + ": no dialog opened (result " + std::to_string(run.result) + ")");
  } else if (run.timed_out) {
    c->Fail(label + ": the dialog did not close");
  } else if (!ExpectedResult(d, dialog, ending.confirms, run.result)) {
    c->Fail(label + ": result " + std::to_string(run.result) + ", expected " +
            Expected(dialog, ending.confirms));
  } else if (!c->language_dir.empty() && !HasCheckMark(run.shown.caption)) {
    c->Fail(label + ": the caption " + Shown(run.shown.caption) +
            " is not the language file's text");
  }
  // Only a command that answers kGoToChosen chooses a position; every other ending leaves it.
  if (run.opened && run.result != kGoToChosen && d.goto_position != 99u) {
    c->Fail(label + ": goto_position is " + std::to_string(d.goto_position) +
            " though the dialog chose no position");
  }
  if (dialog == kOptionsDialog && !ending.confirms &&
      memcmp(values_before.data(), d.option_values, values_before.size()) != 0) {
    c->Fail(label + ": the option values changed");
  }
  *failed = !c->problems.empty();
}

}  // namespace

void CheckDialogs(CheckContext* c) {
  if (c->language_dir.empty()) {
    c->passed_over.push_back(
        "captions from the check's language file: the plug-in has no identity line");
  }
  c->reader->language_dir = c->language_dir;
  c->reader->language_name = kCheckLanguage;
  c->reader->use_language_file = 1;
  c->reader->FillReaderHalf();
  bool failed = false;
  const std::vector<DialogKind> dialogs = PluginDialogs(c->descriptor());
  for (DialogKind dialog : dialogs) {
    if (DialogCallback(c->descriptor(), dialog) == NULL) {
      c->Fail("the plug-in has no callback for the " + DialogName(dialog) + " (its slot is null)");
      failed = true;
      continue;
    }
    for (const Ending& ending : kEndings) OpenAndEnd(c, dialog, ending, &failed);
  }
  if (failed) return;
  GrowthWatch watch;
  for (int round = 0; round < kRounds && !failed; ++round) {
    for (DialogKind dialog : dialogs) OpenAndEnd(c, dialog, kEndings[round % 4], &failed);
  }
  const std::string openings = std::to_string(kRounds * dialogs.size()) + " dialog openings";
  std::string growth = watch.Growth(openings.c_str());
  if (!growth.empty()) c->Fail(growth);
}
