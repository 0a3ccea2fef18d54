// What the dialog tests share: the dialogs opened as the reader opens them, the texts they
// take, and language files for them.
#ifndef TESTS_BLACKBOX_DIALOG_SUPPORT_H
#define TESTS_BLACKBOX_DIALOG_SUPPORT_H

#include <stdint.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contract/descriptor.h"
#include "profile.h"
#include "tests/blackbox/language_dir.h"
#include "tools/reader/dialog_driver.h"

// A text that a dialog takes when it opens: the caption (control -1) or a control's text, and the
// identifier of the text in the string table and in language files.
struct ShownText {
  int control;
  int text_id;
};

const int kCaption = -1;

// One of the plug-in's dialogs, opened through the descriptor.
struct DialogUnderTest {
  std::string name;
  std::function<int32_t(PluginDescriptor&, HWND)> open;
  // The caption and the localised controls, in the order they are set.
  std::vector<ShownText> texts;
};

// The dialogs and their texts as the tables give them: the option table's Options dialog and
// one dialog per entry of the command table.
const DialogUnderTest& OptionsDialog();
const DialogUnderTest& AboutDialog();
const DialogUnderTest& GoToDialog();
std::vector<DialogUnderTest> AllDialogs();

// The numbers of the command table, in its order.
std::vector<int32_t> CommandNumbers();

// Every text identifier that the plug-in asks for: the texts it serves and every dialog's texts.
std::set<int> AskedTextIds();

// Whether the option and command tables are the template's own.
bool TablesAreTheTemplates();

// The text `text_id` of `module`'s string table; empty when there is none.
std::string StringTableText(HMODULE module, int text_id);

// Opens `kind` through `d` and drives it with `script`.
DialogRun RunDialogUnderTest(PluginDescriptor& d, const DialogUnderTest& kind,
                             const DialogScript& script);

// Opens `kind` through `d` as the reader does, does `action` in it (when given), ends it with
// `press`, and expects it to have opened and ended before the driver's safety timer.
DialogRun RunOpeningDialog(PluginDescriptor& d, const DialogUnderTest& kind, DialogPress press,
                           std::function<void(HWND)> action = nullptr);

// The text shown for `control` (kCaption for the caption); "<missing>" when there is no such
// control.
std::string ShownTextOf(const DialogSnapshot& s, int control);

// A language file's entries: text identifier and text.
typedef std::vector<std::pair<int, std::string>> Entries;

// A language file: the profile's identity line (or `identity`), the language name and the entries,
// each line ended by CR LF.
std::string LanguageFileText(const std::string& language, const Entries& entries,
                             const std::string& identity = CONVERTER_IDENTITY_LINE);

#endif
