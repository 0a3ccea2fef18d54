// Every text that the reader or a dialog asks the plug-in for: the workbench's one list of text
// identifiers, with where each is used.
#ifndef TOOLS_WORKBENCH_TEXT_IDS_H
#define TOOLS_WORKBENCH_TEXT_IDS_H

#include <stdint.h>

#include <vector>

// Dialog templates, as the reader knows them through the plug-in's callbacks.
enum DialogKind { kNoDialog = 0, kOptionsDialog = 510, kAboutDialog = 511, kGoToDialog = 512 };

const int32_t kCaption = -1;  // `control` of a dialog's caption

// One use of a text: by the text service under `text_number`, or by `control` of `dialog`.
struct TextUse {
  int32_t text_id;
  int32_t text_number;  // the number that get_text takes, or 0
  DialogKind dialog;
  int32_t control;
  const char* what;
};

extern const TextUse kTextUses[];
extern const int kTextUseCount;

// The identifiers of kTextUses, each once, in ascending order.
std::vector<int32_t> AskedTextIds();

// Whether the plug-in asks for `text_id`.
bool IsAskedTextId(int32_t text_id);

// The name of a dialog for messages: "Options dialog".
const char* DialogName(DialogKind dialog);

#endif
