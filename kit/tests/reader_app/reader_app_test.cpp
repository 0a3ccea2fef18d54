// The stand-in reader's window, driven in this process as a person would drive it: the reader's
// own menu commands and the plug-in's are sent as WM_COMMAND, and every dialog or message box
// that one opens is read and ended from inside its modal loop by the dialog driver.
#include <gtest/gtest.h>
#include <windows.h>
// The status bar's and the drop's records need the Windows header first.
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "kit/contract/guards.h"
#include "convert/format_examples.h"
#include "profile.h"
#include "res/resource.h"
#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "kit/reader/dialog_driver.h"
#include "kit/reader/stand_in_reader.h"
#include "kit/reader_app/documents.h"
#include "kit/reader_app/reader_app_res.h"
#include "kit/reader_app/reader_window.h"
#include "ui/command_table.h"

namespace {

// How long a call into the plug-in may give no answer before it hangs, in these tests.
const uint32_t kHangSeconds = 3;

// Controls of the common file dialog: the file name box and the list of file types.
const int kFileNameBox = 0x47C;
const int kFileTypeList = 0x470;

std::string PluginPath() { return PathBesideProgram(CONVERTER_DLL_NAME); }

// What the plug-in itself says, asked through a stand-in reader of the tests' own before any
// window exists (one stand-in reader at a time serves the reader's functions).
struct Expected {
  std::string sample_path;  // the bundled sample, found by the plug-in's file mask
  std::string sample_bytes;
  std::map<uint32_t, std::string> sample_text;  // converted, by tab width
  int32_t detected_code = 0;
  std::string file_mask;
  int32_t menu_id = 0;
  std::string menu_caption;
  std::vector<int32_t> command_ids;
  std::map<int32_t, std::string> command_texts;
  std::string title, description, file_type;
  std::vector<std::string> option_names;
  std::string fallback_text;  // what the plug-in gives for a document not of its format
  std::string long_bytes;     // a document of the format whose text has many lines
  std::string long_text;
  std::string high_bytes;  // the first of the format's examples whose text has bytes from 0x80 up
  std::string high_text;   // (both empty when none has)
};

// A text as the view shows it: each NUL as a blank, every other byte in its place.
std::string AsShown(std::string text) {
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

bool HasByteFrom0x80(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Lines enough that the view scrolls down, whatever its size.
std::string LongText() {
  std::string text;
  for (int line = 1; line <= 400; ++line) {
    text += "Line " + std::to_string(line) + " of a text long enough to scroll the view.\r\n";
  }
  return text;
}

std::string Text(StandInReader& reader, int32_t id) {
  char text[1024] = "";
  reader.descriptor()->get_text(0, 0, id, text, sizeof(text));
  return text;
}

const Expected& Plugin() {
  static const Expected expected = [] {
    Expected e;
    StandInReader reader;
    if (!reader.Load(PluginPath())) return e;
    const PluginDescriptor& d = *reader.descriptor();
    e.file_mask = d.file_mask;
    std::vector<std::string> samples = SampleNames(e.file_mask);
    if (!samples.empty()) {
      e.sample_path = PathBesideProgram(("samples\\" + samples[0]).c_str());
      e.sample_bytes = ReadFileBytes(e.sample_path);
    }
    for (uint32_t width : {0u, 3u, 4u, 8u}) {
      e.sample_text[width] = AsShown(reader.Convert(e.sample_bytes, width).text);
    }
    e.detected_code = reader.detected_code;
    e.fallback_text = AsShown(reader.Convert(ForeignDocuments().front(), kDefaultTabWidth).text);
    e.long_bytes = DocumentOfText(LongText()).document;
    e.long_text = AsShown(reader.Convert(e.long_bytes, kDefaultTabWidth).text);
    for (const FormatExample& example : FormatExamples()) {
      const std::string text = AsShown(reader.Convert(example.document, kDefaultTabWidth).text);
      if (HasByteFrom0x80(text)) {
        e.high_bytes = example.document;
        e.high_text = text;
        break;
      }
    }
    e.menu_id = d.menu_id;
    e.menu_caption = Text(reader, d.menu_id);
    for (int32_t i = 0; i < d.command_count; ++i) {
      e.command_ids.push_back(d.commands[i].command_id);
      e.command_texts[d.commands[i].command_id] = Text(reader, d.commands[i].command_id);
    }
    e.title = Text(reader, kTextTitle);
    e.description = Text(reader, kTextDescription);
    e.file_type = Text(reader, kTextFileType);
    for (const char* name = d.option_names; *name != '\0'; name += lstrlenA(name) + 1) {
      e.option_names.push_back(name);
    }
    return e;
  }();
  return expected;
}

std::wstring Widened(const std::string& text, UINT code_page) {
  const int size = static_cast<int>(text.size());
  std::wstring wide(MultiByteToWideChar(code_page, 0, text.data(), size, NULL, 0), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, &wide[0], static_cast<int>(wide.size()));
  return wide;
}

// The characters that the view shows for `text` read in `code_page`: by default the plug-in's
// text code, which the stand-in reader detects for every text the plug-in gives. The view is
// compared as characters: read back through the system's code page, a byte from 0x80 up that the
// two code pages read as different letters would come back as another byte, or as '?'.
std::wstring Shown(const std::string& text,
                   UINT code_page = static_cast<UINT>(Plugin().detected_code)) {
  return Widened(AsShown(text), code_page);
}

// What loading `path` as a plug-in tells, in the stand-in reader's words (the workbench's too).
std::string LoadError(const std::string& path) {
  StandInReader reader;
  reader.Load(path);
  return reader.error();
}

// The entries of a language file, by text identifier, and its language name.
struct LanguageFile {
  std::string name;
  std::map<int, std::string> entries;
};

LanguageFile ReadLanguageFile(const std::string& path) {
  LanguageFile language;
  std::string text = ReadFileBytes(path);
  size_t line = 0;
  for (size_t begin = 0, end; (end = text.find("\r\n", begin)) != std::string::npos;
       begin = end + 2, ++line) {
    std::string entry = text.substr(begin, end - begin);
    size_t equals = entry.find('=');
    if (line == 1) language.name = entry;
    if (line >= 2 && equals != std::string::npos) {
      language.entries[atoi(entry.substr(0, equals).c_str())] = entry.substr(equals + 1);
    }
  }
  return language;
}

std::string MenuText(HMENU menu, UINT position) {
  char text[1024] = "";
  GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
  return text;
}

// The text of a message box: its one static control with text.
std::string MessageText(const DialogRun& run) {
  for (const ControlSnapshot& c : run.shown.controls) {
    if (lstrcmpiA(c.class_name.c_str(), "Static") == 0 && !c.text.empty()) return c.text;
  }
  return "<no message>";
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A message box that follows the dialog being driven within one command, as one after the file
// dialog does: the dialog driver ends one dialog a call, so a timer of its own reads this one and
// presses OK.
struct FollowingMessage {
  HWND owner = NULL;
  std::string text;
};
FollowingMessage* following_message = NULL;

BOOL CALLBACK MatchMessageBox(HWND window, LPARAM found) {
  char class_name[16];
  if (GetClassNameA(window, class_name, sizeof class_name) == 0 ||
      lstrcmpA(class_name, "#32770") != 0 ||
      GetWindow(window, GW_OWNER) != following_message->owner ||
      GetDlgItem(window, kFileNameBox) != NULL) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK CatchFollowingMessage(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = NULL;
  EnumThreadWindows(GetCurrentThreadId(), MatchMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box == NULL || !following_message->text.empty()) return;
  DialogRun read;
  read.shown = SnapshotDialog(box);
  following_message->text = MessageText(read);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& t : texts) joined += "[" + t + "]";
  return joined;
}

class ReaderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Plugin().sample_path.empty()) << "no bundled sample"; }

  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    PumpMessages();
  }

  // Makes the window as the command line would, and lets it load what it names. A message box it
  // shows on the way is read and ended: that run is the result.
  DialogRun Start(const std::string& plugin, const std::string& document,
                  const std::string& language_dir = PathBesideProgram("languages")) {
    ReaderStart start;
    start.plugin_path = plugin;
    start.document_path = document;
    start.language_dir = language_dir;
    start.hang_seconds = kHangSeconds;
    window_ = CreateReaderWindow(start);
    EXPECT_NE(window_, static_cast<HWND>(NULL));
    return Drive(PumpMessages);
  }

  void StartWithSample(const std::string& language_dir = PathBesideProgram("languages")) {
    DialogRun run = Start(PluginPath(), Plugin().sample_path, language_dir);
    ASSERT_FALSE(run.opened) << MessageText(run);
    ASSERT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth)));
  }

  // Does `act` on the window and drives the dialog or message box that it opens, if any.
  DialogRun Drive(const std::function<void()>& act, DialogPress press = DialogPress::kOkButton,
                  const std::function<void(HWND)>& action = nullptr) {
    DialogScript script;
    script.owner = window_;
    script.press = press;
    script.action = action;
    return RunDialog(
        [&](HWND) {
          act();
          return 0;
        },
        script);
  }

  DialogRun Command(UINT command, DialogPress press = DialogPress::kOkButton,
                    const std::function<void(HWND)>& action = nullptr) {
    return Drive([&] { SendMessageA(window_, WM_COMMAND, command, 0); }, press, action);
  }

  // Opens `path` as if it were dropped on the window.
  DialogRun Drop(const std::string& path) {
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + path.size() + 2);
    DROPFILES* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    lstrcpyA(reinterpret_cast<char*>(files + 1), path.c_str());
    GlobalUnlock(drop);
    return Drive([&] { SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0); });
  }

  // Chooses `path` in the common file dialog that `command` opens.
  DialogRun ChooseFile(UINT command, const std::string& path) {
    return Command(command, DialogPress::kOkButton,
                   [path](HWND dialog) { SetDlgItemTextA(dialog, kFileNameBox, path.c_str()); });
  }

  // The characters the view shows (see Shown).
  std::wstring ViewText() {
    HWND view = GetDlgItem(window_, IDC_VIEW);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(view)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(view, &text[0], static_cast<int>(text.size()))));
    return text;
  }

  DWORD Caret() {
    DWORD start = 0, end = 0;
    SendDlgItemMessageA(window_, IDC_VIEW, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    return end;
  }

  std::string Status(int part) {
    char text[1024] = "";
    SendDlgItemMessageA(window_, IDC_STATUS, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // The popup of the menu bar captioned `caption`, or NULL.
  HMENU TopMenu(const std::string& caption) {
    HMENU bar = GetMenu(window_);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      if (MenuText(bar, i) == caption) return GetSubMenu(bar, i);
    }
    return NULL;
  }

  std::vector<std::string> TopMenuCaptions() {
    std::vector<std::string> captions;
    HMENU bar = GetMenu(window_);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) captions.push_back(MenuText(bar, i));
    return captions;
  }

  // The menu item of the plug-in's menu captioned `text`, or 0.
  UINT ItemOf(HMENU menu, const std::string& text) {
    for (int i = 0; menu != NULL && i < GetMenuItemCount(menu); ++i) {
      if (MenuText(menu, i) == text) return GetMenuItemID(menu, i);
    }
    return 0;
  }

  UINT PluginCommand(int32_t command_id) {
    return ItemOf(TopMenu(Plugin().menu_caption), Plugin().command_texts.at(command_id));
  }

  // Chooses `language` in the Language menu: the plug-in's menu and dialogs follow it, and the
  // built-in language again after it.
  void ExpectThePluginFollows(const LanguageFile& language) {
    HMENU bar = GetMenu(window_);
    HMENU languages = NULL;
    for (int i = 0; i < GetMenuItemCount(bar) && languages == NULL; ++i) {
      if (GetMenuState(GetSubMenu(bar, i), IDM_LANGUAGE_BUILT_IN, MF_BYCOMMAND) != 0xFFFFFFFFu)
        languages = GetSubMenu(bar, i);
    }
    const UINT item = ItemOf(languages, language.name);
    ASSERT_NE(item, 0u) << "no language item " << language.name;

    ASSERT_FALSE(Command(item).opened);
    HMENU menu = TopMenu(language.entries.at(Plugin().menu_id + kTextIdOffset));
    EXPECT_NE(menu, static_cast<HMENU>(NULL)) << Joined(TopMenuCaptions());
    // A command whose text the translation lacks keeps its English one.
    for (size_t i = 0; i < Plugin().command_ids.size(); ++i) {
      const int32_t id = Plugin().command_ids[i];
      auto entry = language.entries.find(id + kTextIdOffset);
      EXPECT_EQ(MenuText(menu, static_cast<UINT>(i)),
                entry != language.entries.end() ? entry->second : Plugin().command_texts.at(id));
    }
    DialogRun about = Command(ItemOf(menu, language.entries.at(kAboutCommandId + kTextIdOffset)));
    EXPECT_TRUE(about.opened);
    EXPECT_EQ(about.shown.caption, language.entries.at(kAboutCommandId + kTextIdOffset));

    ASSERT_FALSE(Command(IDM_LANGUAGE_BUILT_IN).opened);
    EXPECT_NE(TopMenu(Plugin().menu_caption), static_cast<HMENU>(NULL))
        << Joined(TopMenuCaptions());
  }

  HWND window_ = NULL;
};

TEST_F(ReaderWindowTest, ShowsTheSampleConvertedFromTheCommandLine) {
  StartWithSample();
  const std::string& text = Plugin().sample_text.at(kDefaultTabWidth);
  const std::string status = Status(0);
  EXPECT_TRUE(Has(status, "result 0")) << status;
  EXPECT_TRUE(Has(status, "length " + std::to_string(text.size()))) << status;
  EXPECT_TRUE(Has(status, "text code " + std::to_string(Plugin().detected_code))) << status;
  EXPECT_TRUE(Has(status, "text_end " + std::to_string(text.size()))) << status;
  EXPECT_TRUE(Has(status, "text_middle " + std::to_string(text.size() / 2))) << status;
  char caption[512] = "";
  GetWindowTextA(window_, caption, sizeof(caption));
  EXPECT_TRUE(Has(caption, CONVERTER_DLL_NAME)) << caption;
}

TEST_F(ReaderWindowTest, PluginMenuHoldsItsCommandsAndOptions) {
  StartWithSample();
  HMENU menu = TopMenu(Plugin().menu_caption);
  ASSERT_NE(menu, static_cast<HMENU>(NULL)) << Joined(TopMenuCaptions());
  ASSERT_FALSE(Plugin().command_ids.empty());
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(MenuText(menu, i));
  std::vector<std::string> wanted;
  for (int32_t id : Plugin().command_ids) wanted.push_back(Plugin().command_texts.at(id));
  wanted.push_back("");  // the separator
  wanted.push_back("&Options...");
  EXPECT_EQ(Joined(items), Joined(wanted));
  // Right before Help.
  std::vector<std::string> captions = TopMenuCaptions();
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[captions.size() - 2], Plugin().menu_caption);
}

TEST_F(ReaderWindowTest, MenuFollowsTheChosenLanguage) {
  StartWithSample();
  ExpectThePluginFollows(ReadLanguageFile(PathBesideProgram("languages\\russian.lng")));
}

// The reader's half points at the language name's text, so it is written again when the name
// changes. A name too long to live inside the string object moves its text to a block of its own:
// the plug-in must read the new one, not what is left in the old place.
TEST_F(ReaderWindowTest, MenuFollowsALanguageWithALongName) {
  const std::string shipped = ReadFileBytes(PathBesideProgram("languages\\russian.lng"));
  const size_t name_begin = shipped.find("\r\n") + 2;
  const size_t name_end = shipped.find("\r\n", name_begin);
  ASSERT_NE(name_end, std::string::npos);
  const std::string name = shipped.substr(name_begin, name_end - name_begin) +
                           ", a name longer than a string object holds in itself";
  ASSERT_GT(name.size(), std::string().capacity());
  ScratchDirectory scratch;
  const std::string path = scratch.Write(
      "long_name.lng", shipped.substr(0, name_begin) + name + shipped.substr(name_end));
  StartWithSample(scratch.path());
  ExpectThePluginFollows(ReadLanguageFile(path));
}

// The Go-to dialog's choices, and where each puts the caret in the sample's text.
struct GoToCase {
  const char* name;
  int radio_button;
  std::function<DWORD(const std::string& text)> position;
};

const GoToCase kGoToCases[] = {
    {"begin", IDC_GOTO_BEGIN, [](const std::string&) { return DWORD(0); }},
    {"middle", IDC_GOTO_MIDDLE, [](const std::string& t) { return DWORD(t.size() / 2); }},
    {"end", IDC_GOTO_END, [](const std::string& t) { return DWORD(t.size()); }},
};

// The caret goes to the position, and the view scrolls so that its line is in sight: the text
// is long enough to scroll, a document of the format with many lines.
TEST_F(ReaderWindowTest, GoToMovesTheCaretAndScrollsToTheChosenPosition) {
  StartWithSample();
  ScratchDirectory scratch;
  ASSERT_FALSE(Drop(scratch.Write("long.doc", Plugin().long_bytes)).opened);
  const std::string& text = Plugin().long_text;
  ASSERT_EQ(ViewText(), Shown(text));
  HWND view = GetDlgItem(window_, IDC_VIEW);
  RECT client;
  GetClientRect(view, &client);
  // From the end first, so that every choice moves the caret.
  for (int i = 2; i >= 0; --i) {
    const GoToCase& c = kGoToCases[i];
    DialogRun run = Command(PluginCommand(kGoToCommandId), DialogPress::kOkButton,
                            [&c](HWND dialog) { ClickButton(dialog, c.radio_button); });
    ASSERT_TRUE(run.opened) << c.name;
    const DWORD position = c.position(text);
    EXPECT_EQ(Caret(), position) << c.name;
    EXPECT_TRUE(Has(Status(1), "goto_position " + std::to_string(position)))
        << c.name << ": " << Status(1);
    // Where the character at the position (the last one, for the end) stands in the view.
    const DWORD shown = position < text.size() ? position : position - 1;
    const LRESULT at = SendMessageA(view, EM_POSFROMCHAR, shown, 0);
    const int y = static_cast<short>(HIWORD(at));
    EXPECT_TRUE(y >= 0 && y < client.bottom) << c.name << ": line at y " << y;
    // The view scrolled down exactly when the position's line is not the first: a text of one
    // line, as some formats give, only scrolls across.
    const LRESULT line = SendMessageA(view, EM_LINEFROMCHAR, shown, 0);
    const LRESULT first_line = SendMessageA(view, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_EQ(first_line == 0, line == 0) << c.name << ": first line " << first_line;
  }
}

TEST_F(ReaderWindowTest, GoToCancelledLeavesTheCaret) {
  StartWithSample();
  const std::string& text = Plugin().sample_text.at(kDefaultTabWidth);
  ASSERT_TRUE(Command(PluginCommand(kGoToCommandId), DialogPress::kOkButton, [](HWND dialog) {
                ClickButton(dialog, IDC_GOTO_END);
              }).opened);
  ASSERT_EQ(Caret(), text.size());
  DialogRun run = Command(PluginCommand(kGoToCommandId), DialogPress::kCancelButton,
                          [](HWND dialog) { ClickButton(dialog, IDC_GOTO_BEGIN); });
  ASSERT_TRUE(run.opened);
  EXPECT_EQ(Caret(), text.size());
  EXPECT_FALSE(Has(Status(1), "goto_position")) << Status(1);
}

TEST_F(ReaderWindowTest, OptionsShowsTheStoredValuesByName) {
  StartWithSample();
  DialogRun run = Command(IDM_PLUGIN_OPTIONS, DialogPress::kOkButton,
                          [](HWND dialog) { TypeText(dialog, IDC_OPTIONS_EDIT, "typed here"); });
  ASSERT_TRUE(run.opened);
  const std::string stored = Status(1);
  ASSERT_FALSE(Plugin().option_names.empty());
  EXPECT_TRUE(Has(stored, Plugin().option_names[0] + "=\"typed here\"")) << stored;
  for (const std::string& name : Plugin().option_names) {
    EXPECT_TRUE(Has(stored, " " + name + "=\"") || Has(stored, ": " + name + "=\"")) << stored;
  }
  ASSERT_TRUE(Command(IDM_PLUGIN_OPTIONS, DialogPress::kCancelButton).opened);
  EXPECT_TRUE(Has(Status(1), "nothing stored")) << Status(1);
}

TEST_F(ReaderWindowTest, AboutThePluginShowsItsTextsPathAndVersion) {
  StartWithSample();
  DialogRun run = Command(IDM_ABOUT_PLUGIN);
  ASSERT_TRUE(run.opened);
  const std::string shown = MessageText(run);
  EXPECT_TRUE(Has(shown, Plugin().title)) << shown;
  EXPECT_TRUE(Has(shown, Plugin().description)) << shown;
  EXPECT_TRUE(Has(shown, PluginPath())) << shown;
  EXPECT_TRUE(Has(shown, std::string("File version ") + CONVERTER_VERSION_DOTTED)) << shown;
}

TEST_F(ReaderWindowTest, TabWidthConvertsAgain) {
  if (Plugin().sample_text.at(3) == Plugin().sample_text.at(8)) {
    GTEST_SKIP() << "the sample's text does not follow the tab width";
  }
  StartWithSample();
  ASSERT_FALSE(Command(IDM_TAB_WIDTH_8).opened);
  EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(8)));
  DialogRun typed = Command(IDM_TAB_WIDTH_OTHER, DialogPress::kOkButton, [](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_TAB_WIDTH_EDIT, "");
    TypeText(dialog, IDC_TAB_WIDTH_EDIT, "3");
  });
  ASSERT_TRUE(typed.opened);
  EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(3)));
  ASSERT_TRUE(Command(IDM_TAB_WIDTH_OTHER, DialogPress::kOkButton, [](HWND dialog) {
                SetDlgItemTextA(dialog, IDC_TAB_WIDTH_EDIT, "0");
              }).opened);
  EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(0)));
}

TEST_F(ReaderWindowTest, ReloadingTwiceKeepsDocumentMenuAndGoTo) {
  StartWithSample();
  const std::string& text = Plugin().sample_text.at(kDefaultTabWidth);
  for (int reload = 1; reload <= 2; ++reload) {
    DialogRun run = Command(IDM_RELOAD_PLUGIN);
    ASSERT_FALSE(run.opened) << reload << ": " << MessageText(run);
    EXPECT_EQ(ViewText(), Shown(text)) << reload;
    EXPECT_NE(TopMenu(Plugin().menu_caption), static_cast<HMENU>(NULL)) << reload;
    const std::vector<std::string> captions = TopMenuCaptions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), Plugin().menu_caption), 1)
        << Joined(captions);
    ASSERT_TRUE(Command(PluginCommand(kGoToCommandId), DialogPress::kOkButton, [](HWND dialog) {
                  ClickButton(dialog, IDC_GOTO_END);
                }).opened);
    EXPECT_EQ(Caret(), text.size()) << reload;
  }
}

TEST_F(ReaderWindowTest, DroppedDocumentIsOpened) {
  DialogRun run = Start(PluginPath(), "");
  ASSERT_FALSE(run.opened) << MessageText(run);
  EXPECT_EQ(ViewText(), L"");
  ASSERT_FALSE(Drop(Plugin().sample_path).opened);
  EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth)));
}

TEST_F(ReaderWindowTest, OpenDialogOffersThePluginsFileType) {
  DialogRun run = Start(PluginPath(), "");
  ASSERT_FALSE(run.opened) << MessageText(run);
  run = ChooseFile(IDM_OPEN_DOCUMENT, Plugin().sample_path);
  ASSERT_TRUE(run.opened);
  const ControlSnapshot* types = run.shown.Control(kFileTypeList);
  ASSERT_NE(types, static_cast<const ControlSnapshot*>(NULL));
  ASSERT_FALSE(types->items.empty());
  EXPECT_EQ(types->items[0], Plugin().file_type + " (" + Plugin().file_mask + ")");
  EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth)));
}

// A plug-in that cannot be had, named on the command line: its message, then the window takes a
// good plug-in from the File menu and a document dropped on it.
TEST_F(ReaderWindowTest, PluginThatCannotBeLoadedGetsAMessage) {
  ScratchDirectory scratch;
  const std::string kinds[] = {scratch.Path("missing.dll"), BesideTests("no_entry.dll")};
  for (const std::string& path : kinds) {
    const std::string error = LoadError(path);
    ASSERT_FALSE(error.empty());
    DialogRun run = Start(path, Plugin().sample_path);
    ASSERT_TRUE(run.opened) << path;
    EXPECT_EQ(MessageText(run), error);
    EXPECT_EQ(ViewText(), L"");
    EXPECT_EQ(TopMenu(Plugin().menu_caption), static_cast<HMENU>(NULL));

    run = ChooseFile(IDM_LOAD_PLUGIN, PluginPath());
    ASSERT_TRUE(run.opened);
    EXPECT_NE(TopMenu(Plugin().menu_caption), static_cast<HMENU>(NULL)) << path;
    ASSERT_FALSE(Drop(Plugin().sample_path).opened);
    EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth))) << path;
    DestroyWindow(window_);
  }
}

// A document of the reader's limit whose text is one line: shown whole, the line broken where the
// system's control could not draw it (its breaks the view's own), and Go-to still finds the end.
TEST_F(ReaderWindowTest, ShowsADocumentOfItsLimitInOneLine) {
  std::string text(kLargestShownDocument - 4096, 'a');
  FormatExample example = DocumentOfText(text);
  while (example.document.size() > kLargestShownDocument) {
    text.resize(text.size() - (example.document.size() - kLargestShownDocument));
    example = DocumentOfText(text);
  }
  ASSERT_GT(example.document.size(), kLargestShownDocument - 65536);
  ScratchDirectory scratch;
  ASSERT_FALSE(Start(PluginPath(), scratch.Write("one_line.doc", example.document)).opened);
  const std::wstring shown = ViewText();
  std::wstring joined;
  size_t longest = 0;
  for (size_t begin = 0, end = 0; begin <= shown.size(); begin = end + 2) {
    end = shown.find(L"\r\n", begin);
    if (end == std::wstring::npos) end = shown.size();
    longest = std::max(longest, end - begin);
    joined.append(shown, begin, end - begin);
  }
  EXPECT_TRUE(joined == Shown(example.text))
      << joined.size() << " shown of " << example.text.size();
  EXPECT_LT(longest, example.text.size());
  ASSERT_TRUE(Command(PluginCommand(kGoToCommandId), DialogPress::kOkButton, [](HWND dialog) {
                ClickButton(dialog, IDC_GOTO_END);
              }).opened);
  EXPECT_EQ(Caret(), shown.size());
}

// A text is shown by its length: a NUL in it is a blank, and what follows it is shown too. The
// test plug-in "answers" hands the body of a document of its format back as it stands, NULs
// included, and asks for no text code.
TEST_F(ReaderWindowTest, TextIsShownByItsLengthNulsAndAll) {
  ScratchDirectory scratch;
  const std::string body("one\0two\r\nthree\0", 15);
  const std::string document = scratch.Write("with_nuls.doc", TestPluginDocument(body));
  ASSERT_FALSE(Start(BesideTests("broken_answers.dll"), document).opened);
  EXPECT_EQ(ViewText(), Shown(body, CP_ACP));
  EXPECT_EQ(ViewText().size(), body.size());
}

// An author's rebuild that went wrong: the reloaded DLL has no entry. The document stays shown,
// and the next good build reloads as before. The linker replaces the file (it removes the old one
// first, which a Linux build may do while Wine has the DLL loaded).
TEST_F(ReaderWindowTest, ReloadOfABrokenBuildKeepsTheDocument) {
  ScratchDirectory scratch;
  const std::string good = ReadFileBytes(PluginPath());
  const std::string broken = ReadFileBytes(BesideTests("no_entry.dll"));
  const std::string copy = scratch.Write("rebuilt.dll", broken);
  const std::string error = LoadError(copy);
  auto rebuild = [&](const std::string& bytes) {
    DeleteFileA(copy.c_str());
    scratch.Write("rebuilt.dll", bytes);
    return ReadFileBytes(copy) == bytes;
  };
  ASSERT_TRUE(rebuild(good));
  ASSERT_FALSE(Start(copy, Plugin().sample_path).opened);
  const std::string& text = Plugin().sample_text.at(kDefaultTabWidth);
  ASSERT_EQ(ViewText(), Shown(text));

  ASSERT_TRUE(rebuild(broken));
  DialogRun run = Command(IDM_RELOAD_PLUGIN);
  ASSERT_TRUE(run.opened);
  EXPECT_EQ(MessageText(run), error);
  EXPECT_EQ(ViewText(), Shown(text));
  EXPECT_EQ(TopMenu(Plugin().menu_caption), static_cast<HMENU>(NULL));

  ASSERT_TRUE(rebuild(good));
  ASSERT_FALSE(Command(IDM_RELOAD_PLUGIN).opened);
  EXPECT_NE(TopMenu(Plugin().menu_caption), static_cast<HMENU>(NULL));
  EXPECT_EQ(ViewText(), Shown(text));
}

// Documents that the plug-in does not convert, or that cannot be read, dropped on the window
// while the sample is shown.
struct BadDocument {
  const char* name;
  std::string bytes;
  bool locked;         // held open by the test, so the reader cannot read it
  const char* status;  // what the status bar tells; NULL: a message, and the sample stays
};

const BadDocument kBadDocuments[] = {
    {"foreign", ForeignDocuments().front(), false, "result 1 (not this format)"},
    {"empty", "", false, "result 1 (not this format)"},
    {"unreadable", "//", true, NULL},
};

TEST_F(ReaderWindowTest, BadDocumentsAreShownAsSuchAndNothingIsLost) {
  for (const BadDocument& c : kBadDocuments) {
    StartWithSample();
    ScratchDirectory scratch;
    const std::string path = scratch.Write(std::string(c.name) + ".doc", c.bytes);
    FileGuard lock(c.locked ? CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, NULL)
                            : INVALID_HANDLE_VALUE);
    const std::string status_before = Status(0);
    DialogRun run = Drop(path);
    if (c.status == NULL) {
      ASSERT_TRUE(run.opened) << c.name;
      EXPECT_TRUE(Has(MessageText(run), "cannot read " + path)) << MessageText(run);
      EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth))) << c.name;
      EXPECT_EQ(Status(0), status_before) << c.name;
    } else {
      ASSERT_FALSE(run.opened) << c.name << ": " << MessageText(run);
      EXPECT_TRUE(Has(Status(0), c.status)) << c.name << ": " << Status(0);
      EXPECT_EQ(ViewText(), Shown(Plugin().fallback_text)) << c.name;
    }
    ASSERT_FALSE(Drop(Plugin().sample_path).opened) << c.name;
    EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth))) << c.name;
    DestroyWindow(window_);
  }
}

// The view reads the text in the code page that the text code names, not in the system's: the
// tests run where the system's is another (code page 1252 under the C locale), so the bytes from
// 0x80 up that the two read as different letters show which one the view took. The document is
// the first of the format's examples whose text has such bytes; a format without one has nothing
// to show here.
TEST_F(ReaderWindowTest, ViewReadsTheTextInItsTextCodesCodePage) {
  if (Plugin().high_bytes.empty()) {
    GTEST_SKIP() << "no example of the format has a text with bytes from 0x80 up";
  }
  const UINT code_page = static_cast<UINT>(Plugin().detected_code);
  const std::wstring expected = Shown(Plugin().high_text, code_page);
  if (expected == Shown(Plugin().high_text, CP_ACP)) {
    GTEST_SKIP() << "the system's code page reads the text's bytes from 0x80 up alike";
  }
  StartWithSample();
  ScratchDirectory scratch;
  DialogRun run = Drop(scratch.Write("high_bytes.doc", Plugin().high_bytes));
  ASSERT_FALSE(run.opened) << MessageText(run);
  EXPECT_TRUE(Has(Status(0), "text code " + std::to_string(code_page))) << Status(0);
  EXPECT_TRUE(ViewText() == expected)
      << "the view shows other letters than code page " << code_page;
}

// A plug-in chosen from the File menu that does not load: the message, and the plug-in before it
// still converts and runs its commands.
TEST_F(ReaderWindowTest, ChosenPluginThatCannotBeLoadedLeavesTheOneBefore) {
  const std::string broken = BesideTests("no_entry.dll");
  const std::string error = LoadError(broken);
  StartWithSample();
  FollowingMessage message;
  message.owner = window_;
  following_message = &message;
  UINT_PTR timer = SetTimer(NULL, 0, 30, CatchFollowingMessage);
  DialogRun run = ChooseFile(IDM_LOAD_PLUGIN, broken);
  KillTimer(NULL, timer);
  following_message = NULL;
  ASSERT_TRUE(run.opened);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(message.text, error);
  EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth)));
  ASSERT_TRUE(Command(PluginCommand(kGoToCommandId), DialogPress::kOkButton, [](HWND dialog) {
                ClickButton(dialog, IDC_GOTO_END);
              }).opened);
  EXPECT_EQ(Caret(), Plugin().sample_text.at(kDefaultTabWidth).size());
}
// The hostile plug-in, and a document of its format whose byte after the signature chooses how
// its converter fails.
std::string HostilePlugin() { return BesideTests("hostile_reader_plugin.dll"); }

std::string HostileDocument(char how) { return TestPluginDocument(std::string(1, how) + "body"); }

// The text every good conversion of the hostile plug-in gives. It asks for no text code, so the
// view reads it in the system's code page.
const char kHostileText[] = "text";

// The top-level windows of this thread other than the reader's: what a failed call left behind.
BOOL CALLBACK CountStrayWindow(HWND window, LPARAM context) {
  const std::pair<HWND, int>* count = reinterpret_cast<std::pair<HWND, int>*>(context);
  if (window != count->first && IsWindowVisible(window)) {
    ++const_cast<std::pair<HWND, int>*>(count)->second;
  }
  return TRUE;
}

int StrayWindows(HWND reader) {
  std::pair<HWND, int> count(reader, 0);
  EnumThreadWindows(GetCurrentThreadId(), CountStrayWindow, reinterpret_cast<LPARAM>(&count));
  return count.second;
}

// Each way the converter can fail: the reader says how, in a message, marks the plug-in broken
// (no menu, no more calls, "(broken)" in the caption) and stays; Reload calls it afresh on the
// same document, which fails again and is told again.
struct ConverterFailure {
  char how;
  const char* told;
};

const ConverterFailure kConverterFailures[] = {
    {'c', "crash: exception 0xC0000005 at hostile_reader_plugin.dll+0x"},
    {'k', "crash: exception 0xC0000005 at ntdll.dll+0x"},
    {'e', "the plug-in ended the process (exit code 0) in convert"},
    {'g', "the plug-in ended the process (exit code 2) in convert"},
    {'x', "the plug-in ended the process (exit code 4) in convert"},
    {'a', "the plug-in ended the process (exit code 3) in convert"},
    {'t', "the plug-in ended the reader's thread (exit code 0) in convert"},
    {'h', "no answer after 3 s in convert: the plug-in hangs"},
};

TEST_F(ReaderWindowTest, SurvivesEveryFailureOfTheConverter) {
  ScratchDirectory scratch;
  const std::string good = scratch.Write("good.doc", HostileDocument('-'));
  for (const ConverterFailure& c : kConverterFailures) {
    DialogRun run = Start(HostilePlugin(), good);
    ASSERT_FALSE(run.opened) << c.how << ": " << MessageText(run);
    ASSERT_EQ(ViewText(), Shown(kHostileText, CP_ACP)) << c.how;
    ASSERT_NE(TopMenu("Hostile"), static_cast<HMENU>(NULL)) << c.how;
    const std::string bad = scratch.Write(std::string(1, c.how) + ".doc", HostileDocument(c.how));
    for (int attempt = 0; attempt < 2; ++attempt) {
      run = attempt == 0 ? Drop(bad) : Command(IDM_RELOAD_PLUGIN);
      ASSERT_TRUE(run.opened) << c.how << " " << attempt;
      EXPECT_FALSE(run.timed_out) << c.how << " " << attempt;
      EXPECT_TRUE(Has(MessageText(run), c.told))
          << c.how << " " << attempt << ": " << MessageText(run);
      EXPECT_TRUE(Has(MessageText(run), "in convert")) << MessageText(run);
      EXPECT_EQ(ViewText(), L"") << c.how;
      EXPECT_EQ(TopMenu("Hostile"), static_cast<HMENU>(NULL)) << c.how;
      char caption[512] = "";
      GetWindowTextA(window_, caption, sizeof(caption));
      EXPECT_TRUE(Has(caption, "hostile_reader_plugin.dll (broken)")) << caption;
    }
    run = Drop(good);
    ASSERT_TRUE(run.opened) << c.how;
    EXPECT_TRUE(Has(MessageText(run), "marked broken")) << MessageText(run);
    EXPECT_TRUE(IsWindowEnabled(window_)) << c.how;
    DestroyWindow(window_);
  }
}

// A crash inside a dialog of the plug-in's and a dialog that never answers: the dialog is gone,
// the window is enabled, and once reloaded the plug-in converts and opens its dialogs again.
TEST_F(ReaderWindowTest, SurvivesADialogThatCrashesOrHangs) {
  ScratchDirectory scratch;
  const std::string good = scratch.Write("good.doc", HostileDocument('-'));
  const struct {
    UINT command;
    std::string told;
  } kCases[] = {
      {IDM_PLUGIN_OPTIONS, "crash: exception 0xC0000005 at hostile_reader_plugin.dll+0x"},
      {IDM_PLUGIN_COMMAND_FIRST, "no answer after 3 s in the handler of command " +
                                     std::to_string(kAboutCommandId) + ": the plug-in hangs"},
  };
  for (const auto& c : kCases) {
    ASSERT_FALSE(Start(HostilePlugin(), good).opened);
    const std::string where = c.command == IDM_PLUGIN_OPTIONS ? "in show_options" : "";
    for (int reload = 0; reload < 2; ++reload) {
      DialogRun run = Command(c.command);
      ASSERT_TRUE(run.opened) << c.told;
      EXPECT_FALSE(run.timed_out) << c.told;
      EXPECT_TRUE(Has(MessageText(run), c.told) && Has(MessageText(run), where))
          << MessageText(run);
      EXPECT_EQ(StrayWindows(window_), 0) << c.told;
      EXPECT_TRUE(IsWindowEnabled(window_)) << c.told;
      EXPECT_EQ(TopMenu("Hostile"), static_cast<HMENU>(NULL)) << c.told;

      run = Command(IDM_RELOAD_PLUGIN);
      ASSERT_FALSE(run.opened) << MessageText(run);
      EXPECT_EQ(ViewText(), Shown(kHostileText, CP_ACP)) << c.told;
      EXPECT_NE(TopMenu("Hostile"), static_cast<HMENU>(NULL)) << c.told;
    }
    DestroyWindow(window_);
  }
}

// A dialog that a person keeps open for longer than the hang limit is no hang: the window goes on
// answering all the while.
TEST_F(ReaderWindowTest, ADialogLeftOpenIsNoHang) {
  ASSERT_FALSE(Start(HostilePlugin(), "").opened);
  DialogRun run = Command(IDM_PLUGIN_COMMAND_FIRST + 1, DialogPress::kCloseMessage, [](HWND) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < (kHangSeconds + 2) * 1000) {
      PumpMessages();
      Sleep(20);
    }
  });
  ASSERT_TRUE(run.opened);
  EXPECT_FALSE(run.timed_out);
  EXPECT_TRUE(Has(Status(1), "command " + std::to_string(kGoToCommandId) + ": result 7"))
      << Status(1);
  EXPECT_NE(TopMenu("Hostile"), static_cast<HMENU>(NULL));
}

// The text handed over must be a fresh GMEM_FIXED block of the plug-in's, with the length within
// it; anything else is shown as the finding it is, and the plug-in stays in use.
struct HandedText {
  char how;
  const char* finding;  // NULL: the text is right
};

const HandedText kHandedTexts[] = {
    {'m', "is no fresh GMEM_FIXED block of the plug-in's from this conversion"},
    {'s', "is no fresh GMEM_FIXED block of the plug-in's from this conversion"},
    {'o', "is no fresh GMEM_FIXED block of the plug-in's from this conversion"},
    {'f', "is no fresh GMEM_FIXED block of the plug-in's from this conversion"},
    {'l', "the length 40 does not fit its block of 4 bytes"},
    {'p', NULL},
    {'r', NULL},
    {'-', NULL},
};

TEST_F(ReaderWindowTest, TextThatIsNoFreshFixedBlockIsAFinding) {
  ASSERT_FALSE(Start(HostilePlugin(), "").opened);
  ScratchDirectory scratch;
  for (const HandedText& c : kHandedTexts) {
    DialogRun run = Drop(scratch.Write(std::string(1, c.how) + ".doc", HostileDocument(c.how)));
    ASSERT_FALSE(run.opened) << c.how << ": " << MessageText(run);
    const std::string status = Status(0);
    if (c.finding == NULL) {
      EXPECT_EQ(ViewText(), Shown(kHostileText, CP_ACP)) << c.how;
      EXPECT_TRUE(Has(status, "result 0 (converted), length 4,")) << status;
      EXPECT_FALSE(Has(status, "block")) << status;
    } else {
      EXPECT_TRUE(Has(status, c.finding)) << c.how << ": " << status;
      EXPECT_EQ(ViewText(), Shown(c.how == 'l' ? kHostileText : "", CP_ACP)) << c.how;
    }
    EXPECT_NE(TopMenu("Hostile"), static_cast<HMENU>(NULL)) << c.how;
  }
}

// More than the reader takes, and a name that Windows reads as a device's: a message, nothing
// read, and the document before stays.
TEST_F(ReaderWindowTest, DocumentTooBigOrADeviceGetsAMessage) {
  StartWithSample();
  ScratchDirectory scratch;
  const std::string big = scratch.Path("big.doc");
  {
    FileGuard file(CreateFileA(big.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL));
    LARGE_INTEGER size;
    size.QuadPart = (64ll << 20) + 1;
    ASSERT_TRUE(SetFilePointerEx(file.get(), size, NULL, FILE_BEGIN) && SetEndOfFile(file.get()));
  }
  const struct {
    std::string path;
    std::string told;
  } kCases[] = {
      {big, big + " has 67108865 bytes, more than the 64 MiB the reader takes"},
      {scratch.path() + "\\aux.doc", "names the device AUX, not a file"},
      {"COM1", "names the device COM1, not a file"},
  };
  for (const auto& c : kCases) {
    DialogRun run = Drop(c.path);
    ASSERT_TRUE(run.opened) << c.path;
    EXPECT_TRUE(Has(MessageText(run), c.told)) << MessageText(run);
    EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth))) << c.path;
  }
}

// DllMain's faults are the loader's to report: the DLL does not load, and the window stays.
TEST_F(ReaderWindowTest, DllMainThatCrashesOrFailsIsADllThatDoesNotLoad) {
  for (const char* dll : {"broken_dllmain_crash.dll", "broken_dllmain_false.dll"}) {
    DialogRun run = Start(BesideTests(dll), Plugin().sample_path);
    ASSERT_TRUE(run.opened) << dll;
    EXPECT_TRUE(Has(MessageText(run), "cannot load " + BesideTests(dll))) << MessageText(run);
    run = ChooseFile(IDM_LOAD_PLUGIN, PluginPath());
    ASSERT_TRUE(run.opened) << dll;
    ASSERT_FALSE(Drop(Plugin().sample_path).opened) << dll;
    EXPECT_EQ(ViewText(), Shown(Plugin().sample_text.at(kDefaultTabWidth))) << dll;
    DestroyWindow(window_);
  }
}

// A file named like a device in the language directory is passed over; the files beside it are
// listed, and the window starts without waiting on the device.
TEST_F(ReaderWindowTest, DeviceNameInTheLanguageDirectoryIsPassedOver) {
  ScratchDirectory scratch;
  const std::string russian = ReadFileBytes(PathBesideProgram("languages\\russian.lng"));
  scratch.Write("russian.lng", russian);
  // Written past the device names' rule, as a file of another system would lie there.
  const std::string device_file = "\\\\?\\" + scratch.path() + "\\aux.lng";
  {
    FileGuard file(CreateFileA(device_file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE) << device_file;
    DWORD written = 0;
    WriteFile(file.get(), russian.data(), static_cast<DWORD>(russian.size()), &written, NULL);
  }
  DialogRun run = Start(PluginPath(), Plugin().sample_path, scratch.path());
  DeleteFileA(device_file.c_str());
  ASSERT_FALSE(run.opened) << MessageText(run);
  HMENU bar = GetMenu(window_);
  HMENU languages = NULL;
  for (int i = 0; i < GetMenuItemCount(bar) && languages == NULL; ++i) {
    if (GetMenuState(GetSubMenu(bar, i), IDM_LANGUAGE_BUILT_IN, MF_BYCOMMAND) != 0xFFFFFFFFu)
      languages = GetSubMenu(bar, i);
  }
  ASSERT_NE(languages, static_cast<HMENU>(NULL));
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(languages); ++i) items.push_back(MenuText(languages, i));
  EXPECT_EQ(Joined(items), "[&Built-in (English)][" +
                               ReadLanguageFile(PathBesideProgram("languages\\russian.lng")).name +
                               "]");
}
}  // namespace
