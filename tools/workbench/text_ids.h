// Every text that the reader or a dialog asks the plug-in for: the workbench's one list of text
// identifiers, built from the numbers of the contract and the dialogs' text tables, with where
// each is used.
#ifndef TOOLS_WORKBENCH_TEXT_IDS_H
#define TOOLS_WORKBENCH_TEXT_IDS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "res/resource.h"

// Dialog templates, as the reader knows them through the plug-in's callbacks.
enum DialogKind {
  kNoDialog = 0,
  kOptionsDialog = IDD_OPTIONS,
  kAboutDialog = IDD_ABOUT,
  kGoToDialog = IDD_GOTO
};

const int32_t kCaption = -1;  // `control` of a dialog's caption, as the text tables mark it

// One use of a text: by the text service under `text_number`, or by `control` of `dialog`.
struct TextUse {
  int32_t text_id;
  int32_t text_number;  // the number that get_text takes, or 0
  DialogKind dialog;
  int32_t control;
  std::string what;
};

// All uses, by ascending text identifier.
const std::vector<TextUse>& TextUses();

// The identifiers of TextUses(), each once, in ascending order.
std::vector<int32_t> AskedTextIds();

// Whether the plug-in asks for `text_id`.
bool IsAskedTextId(int32_t text_id);

// The identifier of the text that get_text serves under `number`, or 0 for a number it does not.
int32_t TextIdOfNumber(int32_t number);

// The name of a dialog for messages: "Options dialog".
const char* DialogName(DialogKind dialog);

#endif
