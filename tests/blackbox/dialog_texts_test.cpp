// What every control of the template's three dialogs shows as it opens, in English and in each
// shipped translation, against texts pinned here: the text tables decide which text goes to
// which control, and the other dialog tests take their expectations from those same tables, so a
// table that sends a text to the wrong control shows only here. The pins are the template's own
// texts: a converter whose options, commands or profile texts differ passes them over.
#include <string.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/template_oracle.h"

namespace {

// A control's text in each language the template ships: the string table's, then the bytes of
// languages/german.lng (code page 1252) and languages/russian.lng (code page 1251).
struct PinnedText {
  int control;  // kCaption for the caption
  const char* english;
  const char* german;
  const char* russian;
};

struct PinnedDialog {
  const DialogUnderTest& (*kind)();
  // Every child control in the order the template creates it, and the caption first.
  std::vector<PinnedText> texts;
};

// The profile's texts that the dialogs show, as the template has them.
const char kTemplateTitle[] = "Tarnivel test plugin-converter from Tarnivel";
const char kTemplateAboutCaption[] = "About My test plugin";
const char kTemplateGoToCaption[] = "My test goto in text";

// The edit field and the combo box show the options' values at load, in every language; OK is
// never localised.
// clang-format off
const PinnedDialog kPinnedDialogs[] = {
    {OptionsDialog, {
        {kCaption, "Options", "Optionen", "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8"},
        {IDC_OPTIONS_EDIT_LABEL, "Example of Edit:", "Beispiel f\xFCr Eingabefeld:",
         "\xCF\xF0\xE8\xEC\xE5\xF0 \xEF\xEE\xEB\xFF \xE2\xE2\xEE\xE4\xE0:"},
        {IDC_OPTIONS_EDIT, "", "", ""},
        {IDC_OPTIONS_COMBO_LABEL, "Example of ComboBox:", "Beispiel f\xFCr Liste:",
         "\xCF\xF0\xE8\xEC\xE5\xF0 \xF1\xEF\xE8\xF1\xEA\xE0:"},
        {IDC_OPTIONS_COMBO, "String1", "String1", "String1"},
        {IDC_OPTIONS_RADIO_GROUP, "Group of RadioButtons:", "Gruppe von Optionsfeldern:",
         "\xC3\xF0\xF3\xEF\xEF\xE0 \xEF\xE5\xF0\xE5\xEA\xEB\xFE\xF7\xE0\xF2\xE5\xEB\xE5\xE9:"},
        {IDC_OPTIONS_RADIO1, "Example of RadioButton1", "Beispiel Optionsfeld 1",
         "\xCF\xF0\xE8\xEC\xE5\xF0 \xEF\xE5\xF0\xE5\xEA\xEB\xFE\xF7\xE0\xF2\xE5\xEB\xFF 1"},
        {IDC_OPTIONS_RADIO2, "Example of RadioButton2", "Beispiel Optionsfeld 2",
         "\xCF\xF0\xE8\xEC\xE5\xF0 \xEF\xE5\xF0\xE5\xEA\xEB\xFE\xF7\xE0\xF2\xE5\xEB\xFF 2"},
        {IDC_OPTIONS_CHECK, "Example of CheckBox", "Beispiel Kontrollk\xE4stchen",
         "\xCF\xF0\xE8\xEC\xE5\xF0 \xF4\xEB\xE0\xE6\xEA\xE0"},
        {IDOK, "OK", "OK", "OK"},
        {IDCANCEL, "Cancel", "Abbrechen", "\xCE\xF2\xEC\xE5\xED\xE0"},
    }},
    {AboutDialog, {
        {kCaption, kTemplateAboutCaption, "\xDC" "ber Mein Test-Plugin",
         "\xCE \xEC\xEE\xB8\xEC \xF2\xE5\xF1\xF2\xEE\xE2\xEE\xEC \xEF\xEB\xE0\xE3\xE8\xED\xE5"},
        {IDOK, "OK", "OK", "OK"},
        {IDC_ABOUT_TEXT, kTemplateTitle, "Tarnivel Test-Plugin-Konverter von Tarnivel",
         "\xD2\xE5\xF1\xF2\xEE\xE2\xFB\xE9 \xEF\xEB\xE0\xE3\xE8\xED-"
         "\xEA\xEE\xED\xE2\xE5\xF0\xF2\xE5\xF0 \xEE\xF2 Tarnivel"},
    }},
    {GoToDialog, {
        {kCaption, kTemplateGoToCaption, "Mein Sprung im Text",
         "\xCC\xEE\xE9 \xEF\xE5\xF0\xE5\xF5\xEE\xE4 \xEF\xEE \xF2\xE5\xEA\xF1\xF2\xF3"},
        {IDC_GOTO_BEGIN, "Go to text begin", "Zum Textanfang",
         "\xC2 \xED\xE0\xF7\xE0\xEB\xEE \xF2\xE5\xEA\xF1\xF2\xE0"},
        {IDC_GOTO_MIDDLE, "Go to text middle", "Zur Textmitte",
         "\xC2 \xF1\xE5\xF0\xE5\xE4\xE8\xED\xF3 \xF2\xE5\xEA\xF1\xF2\xE0"},
        {IDC_GOTO_END, "Go to text end", "Zum Textende",
         "\xC2 \xEA\xEE\xED\xE5\xF6 \xF2\xE5\xEA\xF1\xF2\xE0"},
        {IDOK, "OK", "OK", "OK"},
        {IDCANCEL, "Cancel", "Abbrechen", "\xCE\xF2\xEC\xE5\xED\xE0"},
        {IDC_GOTO_GROUP, "Goto position", "Sprungziel",
         "\xCF\xEE\xE7\xE8\xF6\xE8\xFF \xEF\xE5\xF0\xE5\xF5\xEE\xE4\xE0"},
    }},
};
// clang-format on

// A language the template ships, as the reader names it, and which column of the pins it reads.
struct ShippedLanguage {
  const char* name;  // NULL: the built-in texts
  const char* file;  // its file in languages/
  const char* PinnedText::*text;
};

const ShippedLanguage kLanguages[] = {
    {NULL, NULL, &PinnedText::english},
    {"German", "german.lng", &PinnedText::german},
    {"Russian", "russian.lng", &PinnedText::russian},
};

class TemplateDialogTextsTest : public TemplateOracleTest {
 protected:
  void SetUp() override {
    TemplateOracleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (strcmp(CONVERTER_TITLE, kTemplateTitle) != 0 ||
        strcmp(CONVERTER_ABOUT_COMMAND, kTemplateAboutCaption) != 0 ||
        strcmp(CONVERTER_GOTO_COMMAND, kTemplateGoToCaption) != 0) {
      GTEST_SKIP() << "these pin the template's own dialog texts, and this converter's title and "
                      "command captions are its own";
    }
  }

  // The texts shown as the dialog opened, caption first, each child in creation order.
  std::vector<std::pair<int, std::string>> Shown(const DialogUnderTest& kind) {
    DialogSnapshot shown = RunOpeningDialog(descriptor(), kind, DialogPress::kEscapeCommand).shown;
    std::vector<std::pair<int, std::string>> texts = {{kCaption, shown.caption}};
    for (const ControlSnapshot& c : shown.controls) texts.push_back({c.id, c.text});
    return texts;
  }
};

TEST_F(TemplateDialogTextsTest, EveryControlShowsItsOwnTextInEveryShippedLanguage) {
  for (const ShippedLanguage& language : kLanguages) {
    SCOPED_TRACE(language.name != NULL ? language.name : "built-in");
    reader.language_dir = PathBesideProgram("languages");
    reader.language_name = language.name != NULL ? language.name : "English";
    reader.use_language_file = language.name != NULL ? 1 : 0;
    reader.FillReaderHalf();
    for (const PinnedDialog& dialog : kPinnedDialogs) {
      const DialogUnderTest& kind = dialog.kind();
      std::vector<std::pair<int, std::string>> expected;
      for (const PinnedText& t : dialog.texts) expected.push_back({t.control, t.*language.text});
      EXPECT_EQ(Shown(kind), expected) << kind.name;
    }
  }
}

// Every pinned translation is still shipped, so that none of them drops out of the test above
// unseen. A translation added beside them is one file, and keeps every test green: it is the
// translator's, and lng-check judges it, not a pin of the template's.
TEST_F(TemplateDialogTextsTest, EveryPinnedTranslationIsShipped) {
  for (const ShippedLanguage& language : kLanguages) {
    if (language.file == NULL) continue;
    const std::string path = PathBesideProgram("languages") + "\\" + language.file;
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  }
}

}  // namespace
