// The list of text uses. The numbers come from the contract header and the dialogs' text tables;
// only the descriptions of where each text appears are written here.
#include "tools/workbench/text_ids.h"

#include <windows.h>

#include <algorithm>

#include "lang/dialog_text_tables.h"
#include "plugin/descriptor.h"
#include "ui/command_table.h"

namespace {

// A text that get_text serves by number; its identifier is the number plus kTextIdOffset.
struct NumberText {
  int32_t number;
  const char* what;
};
const NumberText kNumberTexts[] = {
    {kTextTitle, "the plug-in's title"},
    {kTextDescription, "the plug-in's description (two lines)"},
    {kTextFileType, "the description of the plug-in's file type"},
    {kMenuId, "the plug-in's menu"},
    {kAboutCommandId, "the About command in the menu"},
    {kGoToCommandId, "the Go-to command in the menu"},
};

// Only the wording for a control. Which controls have a text, and under which identifier, comes
// from the dialogs' own tables.
struct ControlText {
  DialogKind dialog;
  int32_t control;
  const char* what;
};
// Looked up by dialog and control together, since IDCANCEL occurs in more than one dialog.
const ControlText kControlTexts[] = {
    {kOptionsDialog, kCaption, "Options dialog: the caption"},
    {kOptionsDialog, IDC_OPTIONS_EDIT_LABEL, "Options dialog: the label above the edit box"},
    {kOptionsDialog, IDC_OPTIONS_COMBO_LABEL, "Options dialog: the label above the list"},
    {kOptionsDialog, IDC_OPTIONS_RADIO_GROUP, "Options dialog: the group box"},
    {kOptionsDialog, IDC_OPTIONS_RADIO1, "Options dialog: the first radio button"},
    {kOptionsDialog, IDC_OPTIONS_RADIO2, "Options dialog: the second radio button"},
    {kOptionsDialog, IDC_OPTIONS_CHECK, "Options dialog: the check box"},
    {kOptionsDialog, IDCANCEL, "Options dialog: the Cancel button"},
    {kAboutDialog, kCaption, "the About dialog's caption"},
    {kAboutDialog, IDC_ABOUT_TEXT, "the About dialog's text"},
    {kGoToDialog, kCaption, "the Go-to dialog's caption"},
    {kGoToDialog, IDCANCEL, "Go-to dialog: the Cancel button"},
    {kGoToDialog, IDC_GOTO_GROUP, "Go-to dialog: the group box"},
    {kGoToDialog, IDC_GOTO_BEGIN, "Go-to dialog: the radio button for the beginning"},
    {kGoToDialog, IDC_GOTO_MIDDLE, "Go-to dialog: the radio button for the middle"},
    {kGoToDialog, IDC_GOTO_END, "Go-to dialog: the radio button for the end"},
};

struct DialogTable {
  DialogKind dialog;
  const int32_t* texts;
};
const DialogTable kDialogTables[] = {
    {kOptionsDialog, OptionsDialogTexts},
    {kAboutDialog, AboutDialogTexts},
    {kGoToDialog, GoToDialogTexts},
};

// A control without a row above still gets a description: IDOK, which is 1, in the Options dialog
// becomes "Options dialog: control 1".
std::string ControlWhat(DialogKind dialog, int32_t control) {
  for (const ControlText& c : kControlTexts) {
    if (c.dialog == dialog && c.control == control) return c.what;
  }
  return std::string(DialogName(dialog)) + ": control " + std::to_string(control);
}

std::vector<TextUse> BuildTextUses() {
  std::vector<TextUse> uses;
  for (const NumberText& n : kNumberTexts) {
    uses.push_back({n.number + kTextIdOffset, n.number, kNoDialog, 0, n.what});
  }
  // A table is read in pairs up to the 0 that stands for the next control.
  for (const DialogTable& table : kDialogTables) {
    // The first pair is taken as the caption without a look at its first number, so each table
    // gives at least one use. A table of -1, 5000, 2, 5001, 0 gives 5000 for the caption and 5001
    // for control 2, then stops; without the closing 0 the loop would run past the table.
    for (const int32_t* pair = table.texts; pair == table.texts || pair[0] != 0; pair += 2) {
      int32_t control = pair == table.texts ? kCaption : pair[0];
      uses.push_back({pair[1], 0, table.dialog, control, ControlWhat(table.dialog, control)});
    }
  }
  // AskedTextIds relies on this order. Being stable, the sort keeps uses of the same text as they
  // were added: those by number first, then the dialogs in table order.
  std::stable_sort(uses.begin(), uses.end(),
                   [](const TextUse& a, const TextUse& b) { return a.text_id < b.text_id; });
  return uses;
}

}  // namespace

// Built on the first call and kept until the process ends, so callers may hold the reference.
const std::vector<TextUse>& TextUses() {
  static const std::vector<TextUse> uses = BuildTextUses();
  return uses;
}

std::vector<int32_t> AskedTextIds() {
  std::vector<int32_t> ids;
  for (const TextUse& use : TextUses()) {
    // Comparing with the last identifier is enough because equal ones are neighbours: 5, 5, 7
    // becomes 5, 7.
    if (ids.empty() || ids.back() != use.text_id) ids.push_back(use.text_id);
  }
  return ids;
}

bool IsAskedTextId(int32_t text_id) {
  for (const TextUse& use : TextUses()) {
    if (use.text_id == text_id) return true;
  }
  return false;
}

int32_t TextIdOfNumber(int32_t number) {
  for (const TextUse& use : TextUses()) {
    // Uses by a dialog carry the number 0; without the first test, asking for 0 would return some
    // dialog's text.
    if (use.text_number != 0 && use.text_number == number) return use.text_id;
  }
  return 0;
}

const char* DialogName(DialogKind dialog) {
  switch (dialog) {
    case kOptionsDialog:
      return "Options dialog";
    case kAboutDialog:
      return "About dialog";
    case kGoToDialog:
      return "Go-to dialog";
    // Also covers values outside the enum, so the result is never null and ControlWhat can build a
    // string from it.
    default:
      return "no dialog";
  }
}
