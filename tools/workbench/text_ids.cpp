// The list of text uses. A converter that adds a text adds a row here, so that lng-template writes
// it and lng-check knows it.
#include "tools/workbench/text_ids.h"

const TextUse kTextUses[] = {
    {1011, 1, kNoDialog, 0, "the plug-in's title"},
    {1011, 0, kAboutDialog, 1100, "the About dialog's text"},
    {1012, 2, kNoDialog, 0, "the plug-in's description (two lines)"},
    {1013, 3, kNoDialog, 0, "the description of the plug-in's file type"},
    {1020, 0, kOptionsDialog, 1100, "Options dialog: the label above the edit box"},
    {1021, 0, kOptionsDialog, 1101, "Options dialog: the label above the list"},
    {1022, 0, kOptionsDialog, 1102, "Options dialog: the group box"},
    {1023, 0, kOptionsDialog, 103, "Options dialog: the first radio button"},
    {1024, 0, kOptionsDialog, 104, "Options dialog: the second radio button"},
    {1025, 0, kOptionsDialog, 101, "Options dialog: the check box"},
    {1026, 0, kOptionsDialog, kCaption, "Options dialog: the caption"},
    {1027, 0, kOptionsDialog, 2, "Options dialog: the Cancel button"},
    {1027, 0, kGoToDialog, 2, "Go-to dialog: the Cancel button"},
    {1060, 50, kNoDialog, 0, "the plug-in's menu"},
    {1061, 51, kNoDialog, 0, "the About command in the menu"},
    {1061, 0, kAboutDialog, kCaption, "the About dialog's caption"},
    {1062, 52, kNoDialog, 0, "the Go-to command in the menu"},
    {1062, 0, kGoToDialog, kCaption, "the Go-to dialog's caption"},
    {1063, 0, kGoToDialog, 1101, "Go-to dialog: the group box"},
    {1064, 0, kGoToDialog, 101, "Go-to dialog: the radio button for the beginning"},
    {1065, 0, kGoToDialog, 102, "Go-to dialog: the radio button for the middle"},
    {1066, 0, kGoToDialog, 103, "Go-to dialog: the radio button for the end"},
};
const int kTextUseCount = sizeof(kTextUses) / sizeof(kTextUses[0]);

std::vector<int32_t> AskedTextIds() {
  std::vector<int32_t> ids;
  for (const TextUse& use : kTextUses) {
    if (ids.empty() || ids.back() != use.text_id) ids.push_back(use.text_id);
  }
  return ids;
}

bool IsAskedTextId(int32_t text_id) {
  for (const TextUse& use : kTextUses) {
    if (use.text_id == text_id) return true;
  }
  return false;
}

const char* DialogName(DialogKind dialog) {
  switch (dialog) {
    case kOptionsDialog:
      return "Options dialog";
    case kAboutDialog:
      return "About dialog";
    case kGoToDialog:
      return "Go-to dialog";
    default:
      return "no dialog";
  }
}
