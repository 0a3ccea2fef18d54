// The captions and labels of the three dialogs in every language case, read from inside their
// modal loops: the string table, a matching language file, a file with some entries, and the
// reader's switch changing while a dialog is being filled.
#include <windows.h>

#include <functional>

#include "base/text_variants.h"
#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tools/reader/process_counts.h"

namespace {

const char kLanguage[] = "Testish";

std::string Translated(const ShownText& t) { return "Testish text " + std::to_string(t.text_id); }

// An entry for every text of every dialog, translated.
Entries AllEntries() {
  Entries entries;
  for (const DialogUnderTest& kind : AllDialogs()) {
    for (const ShownText& t : kind.texts) entries.push_back({t.text_id, Translated(t)});
  }
  return entries;
}

class DialogLanguageTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    reader.language_dir = dir.path();
    reader.language_name = kLanguage;
    reader.FillReaderHalf();
  }

  void WriteFullFile() {
    ASSERT_TRUE(dir.WriteFile("testish.lng", LanguageFileText(kLanguage, AllEntries())));
  }

  // Opens the dialog, reads it as it opened and ends it with Cancel (command 2).
  DialogSnapshot Open(const DialogUnderTest& kind) {
    return RunOpeningDialog(descriptor(), kind, DialogPress::kEscapeCommand).shown;
  }

  // `from_file[i]` tells whether the i-th text of the dialog comes from the language file; the
  // others come from the string table.
  void ExpectTexts(const DialogUnderTest& kind, const DialogSnapshot& shown,
                   const std::function<bool(size_t)>& from_file) {
    for (size_t i = 0; i < kind.texts.size(); ++i) {
      const ShownText& t = kind.texts[i];
      const std::string built_in = StringTableText(reader.module(), t.text_id);
      ASSERT_FALSE(built_in.empty()) << "no string-table text " << t.text_id;
      EXPECT_EQ(ShownTextOf(shown, t.control), from_file(i) ? Translated(t) : built_in)
          << kind.name << ", control " << t.control;
    }
    // The OK buttons are never localised.
    EXPECT_EQ(ShownTextOf(shown, IDOK), "OK") << kind.name;
  }

  TempLanguageDir dir;
};

bool Never(size_t) { return false; }
bool Always(size_t) { return true; }

TEST_F(DialogLanguageTest, SwitchOffGivesTheStringTableTexts) {
  WriteFullFile();
  reader.use_language_file = 0;
  for (const DialogUnderTest& kind : AllDialogs()) ExpectTexts(kind, Open(kind), Never);
}

TEST_F(DialogLanguageTest, TemplateTextsThatDifferAreReplacedByTheStringTable) {
  // The templates say "Example of Combobox:", with a small b, and "Group of RadioButtons", without
  // the colon.
  DialogSnapshot shown = Open(OptionsDialog());
  EXPECT_EQ(ShownTextOf(shown, IDC_OPTIONS_COMBO_LABEL), "Example of ComboBox:");
  EXPECT_EQ(ShownTextOf(shown, IDC_OPTIONS_RADIO_GROUP), "Group of RadioButtons:");
  // The About text is the one-line title, not the two-line description.
  EXPECT_EQ(ShownTextOf(Open(AboutDialog()), IDC_ABOUT_TEXT), CONVERTER_TITLE);
}

TEST_F(DialogLanguageTest, MatchingFileGivesEveryListedText) {
  WriteFullFile();
  reader.use_language_file = 1;
  for (const DialogUnderTest& kind : AllDialogs()) ExpectTexts(kind, Open(kind), Always);

  // The edit field and the combo box are not localised: their contents are the options'.
  DialogSnapshot options = Open(OptionsDialog());
  ASSERT_NE(options.Control(IDC_OPTIONS_COMBO), nullptr);
  EXPECT_EQ(options.Control(IDC_OPTIONS_COMBO)->items,
            (std::vector<std::string>{"String1", "String2", "String3"}));
  EXPECT_EQ(ShownTextOf(options, IDC_OPTIONS_EDIT), "");
}

TEST_F(DialogLanguageTest, AnyNonZeroSwitchTurnsLanguageFilesOn) {
  WriteFullFile();
  reader.use_language_file = -1;
  ExpectTexts(GoToDialog(), Open(GoToDialog()), Always);
}

TEST_F(DialogLanguageTest, NoMatchingFileGivesTheStringTableTexts) {
  struct Case {
    const char* what;
    std::string file;
  };
  std::vector<Case> cases = {
      {"no file at all", ""},
      {"another language", LanguageFileText("Otherish", AllEntries())},
      {"another plug-in's file",
       LanguageFileText(kLanguage, AllEntries(), WithLastByteChanged(CONVERTER_IDENTITY_LINE))},
  };
  const std::string other_case = SwapLetterCase(CONVERTER_IDENTITY_LINE);
  if (other_case != CONVERTER_IDENTITY_LINE) {
    cases.push_back({"identity in the other letter case",
                     LanguageFileText(kLanguage, AllEntries(), other_case)});
  }
  reader.use_language_file = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempLanguageDir own;
    if (!c.file.empty()) {
      ASSERT_TRUE(own.WriteFile("x.lng", c.file));
    }
    reader.language_dir = own.path();
    reader.FillReaderHalf();
    for (const DialogUnderTest& kind : AllDialogs()) ExpectTexts(kind, Open(kind), Never);
  }

  SCOPED_TRACE("a directory that does not exist");
  reader.language_dir = dir.path() + "\\missing";
  reader.FillReaderHalf();
  for (const DialogUnderTest& kind : AllDialogs()) ExpectTexts(kind, Open(kind), Never);
}

TEST_F(DialogLanguageTest, FileWithSomeEntriesGivesThoseAndTheStringTableTheRest) {
  reader.use_language_file = 1;
  for (const DialogUnderTest& kind : AllDialogs()) {
    // Texts 0, 2, 4... have entries; text 1 has an empty one, which counts as none.
    Entries entries;
    for (size_t i = 0; i < kind.texts.size(); i += 2) {
      entries.push_back({kind.texts[i].text_id, Translated(kind.texts[i])});
    }
    entries.push_back({kind.texts[1].text_id, ""});
    ASSERT_TRUE(dir.WriteFile("testish.lng", LanguageFileText(kLanguage, entries)));
    ExpectTexts(kind, Open(kind), [](size_t i) { return i % 2 == 0; });
  }
}

TEST_F(DialogLanguageTest, FileWithNoEntriesGivesTheStringTableTexts) {
  reader.use_language_file = 1;
  ASSERT_TRUE(dir.WriteFile("testish.lng", LanguageFileText(kLanguage, {})));
  for (const DialogUnderTest& kind : AllDialogs()) ExpectTexts(kind, Open(kind), Never);
}

// Calls `on_text` for every WM_SETTEXT sent on this thread, before the window receives it: the
// tests use it to change the reader's switch while a dialog is being filled.
class SetTextWatch {
 public:
  explicit SetTextWatch(std::function<void(HWND window)> on_text) : on_text_(on_text) {
    current_ = this;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Hook, NULL, GetCurrentThreadId());
  }
  ~SetTextWatch() {
    if (hook_ != NULL) UnhookWindowsHookEx(hook_);
    current_ = NULL;
  }
  SetTextWatch(const SetTextWatch&) = delete;
  SetTextWatch& operator=(const SetTextWatch&) = delete;
  bool hooked() const { return hook_ != NULL; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && current_ != NULL && m->message == WM_SETTEXT) {
      current_->on_text_(m->hwnd);
    }
    return CallNextHookEx(NULL, code, wparam, lparam);
  }
  static SetTextWatch* current_;
  HHOOK hook_;
  std::function<void(HWND)> on_text_;
};
SetTextWatch* SetTextWatch::current_ = NULL;

bool IsControl(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0; }

TEST_F(DialogLanguageTest, SwitchTurningOffMidwayLeavesTheLaterControlsToTheStringTable) {
  WriteFullFile();
  static const int32_t kOff = 0;
  // The reader may set its int to zero, or point the descriptor's field at another int.
  const std::function<void(StandInReader&)> turn_off[] = {
      [](StandInReader& r) { r.use_language_file = 0; },
      [](StandInReader& r) { r.descriptor()->use_language_file = &kOff; },
  };
  for (const auto& off : turn_off) {
    for (const DialogUnderTest& kind : AllDialogs()) {
      SCOPED_TRACE(kind.name);
      reader.FillReaderHalf();
      reader.use_language_file = 1;
      bool done = false;
      SetTextWatch watch([&](HWND window) {
        if (!done && IsControl(window)) {
          off(reader);
          done = true;
        }
      });
      ASSERT_TRUE(watch.hooked());
      // The caption and the first control were set while the switch was on.
      ExpectTexts(kind, Open(kind), [](size_t i) { return i < 2; });
      EXPECT_TRUE(done);
    }
  }
}

TEST_F(DialogLanguageTest, SwitchTurningOnAfterTheStartBringsNoLanguageFile) {
  WriteFullFile();
  for (const DialogUnderTest& kind : AllDialogs()) {
    SCOPED_TRACE(kind.name);
    reader.use_language_file = 0;
    SetTextWatch watch([&](HWND window) {
      if (!IsControl(window)) reader.use_language_file = 1;  // the caption is being set
    });
    ASSERT_TRUE(watch.hooked());
    ExpectTexts(kind, Open(kind), Never);
    EXPECT_EQ(reader.use_language_file, 1);
  }
}

TEST_F(DialogLanguageTest, LongEntryIsShownCutTo1023Characters) {
  const std::string caption = std::string(1000, 'c') + std::string(500, 'C');
  const std::string text = std::string(1023, 't') + "beyond";
  ASSERT_TRUE(dir.WriteFile(
      "testish.lng",
      LanguageFileText(kLanguage, {{IDS_ABOUT_CAPTION, caption}, {IDS_PLUGIN_TITLE, text}})));
  reader.use_language_file = 1;
  DialogSnapshot shown = Open(AboutDialog());
  EXPECT_EQ(shown.caption, caption.substr(0, 1023));
  EXPECT_EQ(ShownTextOf(shown, IDC_ABOUT_TEXT), text.substr(0, 1023));
}

// The reader's directory and language name in a page that raises a guard-page exception at its
// first read; a vectored handler notes the read and lets it go on.
class GuardedReaderTexts {
 public:
  GuardedReaderTexts(const std::string& dir, const std::string& name) {
    page_ =
        static_cast<char*>(VirtualAlloc(NULL, kPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    lstrcpynA(page_, dir.c_str(), kPageSize / 2);
    lstrcpynA(page_ + kPageSize / 2, name.c_str(), kPageSize / 2);
    current_ = this;
    handler_ = AddVectoredExceptionHandler(1, Handler);
  }
  ~GuardedReaderTexts() {
    RemoveVectoredExceptionHandler(handler_);
    current_ = NULL;
    VirtualFree(page_, 0, MEM_RELEASE);
  }
  GuardedReaderTexts(const GuardedReaderTexts&) = delete;
  GuardedReaderTexts& operator=(const GuardedReaderTexts&) = delete;

  const char* dir() const { return page_; }
  const char* name() const { return page_ + kPageSize / 2; }
  void Arm() {
    read_ = false;
    DWORD previous;
    VirtualProtect(page_, kPageSize, PAGE_READONLY | PAGE_GUARD, &previous);
  }
  bool read() const { return read_; }

 private:
  static const DWORD kPageSize = 4096;
  static LONG CALLBACK Handler(EXCEPTION_POINTERS* e) {
    const EXCEPTION_RECORD* r = e->ExceptionRecord;
    if (current_ == NULL || r->ExceptionCode != STATUS_GUARD_PAGE_VIOLATION ||
        r->NumberParameters < 2) {
      return EXCEPTION_CONTINUE_SEARCH;
    }
    const char* address = reinterpret_cast<const char*>(r->ExceptionInformation[1]);
    if (address < current_->page_ || address >= current_->page_ + kPageSize) {
      return EXCEPTION_CONTINUE_SEARCH;
    }
    current_->read_ = true;  // the guard is gone now, so the read succeeds when it runs again
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  static GuardedReaderTexts* current_;
  char* page_;
  void* handler_;
  bool read_ = false;
};
GuardedReaderTexts* GuardedReaderTexts::current_ = NULL;

TEST_F(DialogLanguageTest, SwitchOffLeavesTheLanguageDirectoryAlone) {
  WriteFullFile();
  GuardedReaderTexts guarded(dir.path(), kLanguage);
  descriptor().language_dir = guarded.dir();
  descriptor().language_name = guarded.name();
  for (const DialogUnderTest& kind : AllDialogs()) {
    SCOPED_TRACE(kind.name);
    reader.use_language_file = 0;
    guarded.Arm();
    ExpectTexts(kind, Open(kind), Never);
    EXPECT_FALSE(guarded.read());

    // The same dialog with the switch on does read them: the guard sees what it should.
    reader.use_language_file = 1;
    guarded.Arm();
    ExpectTexts(kind, Open(kind), Always);
    EXPECT_TRUE(guarded.read());
  }
}

TEST_F(DialogLanguageTest, LanguageTextIsReleasedAtEveryOpening) {
  // A matching file of 4 MiB with no entry for any dialog text: each opening loads it whole, takes
  // every text from the string table, and must give the block back.
  const std::string filler(4u << 20, 'x');
  ASSERT_TRUE(dir.WriteFile("testish.lng", LanguageFileText(kLanguage, {{9999, filler}})));
  reader.use_language_file = 1;
  for (const DialogUnderTest& kind : AllDialogs()) Open(kind);  // warm-up

  uint64_t before = 0, after = 0;
  uint32_t blocks = 0;
  CountBusyHeapMemory(&before, &blocks);
  for (int round = 0; round < 3; ++round) {
    for (const DialogUnderTest& kind : AllDialogs()) ExpectTexts(kind, Open(kind), Never);
  }
  CountBusyHeapMemory(&after, &blocks);
  EXPECT_LT(static_cast<int64_t>(after - before), 1 << 20) << "busy heap bytes grew";
}

}  // namespace
