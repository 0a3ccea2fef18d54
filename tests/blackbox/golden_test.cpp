// The bytes that the reader and existing language files rely on, compared with the pinned golden
// values: the descriptor's name and mask, the served texts, the dialogs' captions and About text,
// the version block, the signature and the identity line. A change of the profile shows here
// first; `./make.sh new` pins a derived converter's own values. The values pin one DLL, the one
// they name with its option names and command numbers: a converter renamed by hand in its profile,
// or given other options or commands, is another DLL, and its golden tests are skipped until
// `./make.sh golden` pins its values (the stored form of its defaults among them).
#include <string.h>
#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "convert/format_examples.h"
#include "kit/tests/support/language_dir.h"
#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tests/blackbox/resource_reading.h"
#include "tests/golden/golden_values.h"
#include "tests/support/template_options.h"

namespace {

class GoldenTest : public PluginTest {
 protected:
  void SetUp() override {
    if (strcmp(CONVERTER_DLL_NAME, kGoldenDllName) != 0) {
      GTEST_SKIP() << "the golden values pin " << kGoldenDllName << ", and this build makes "
                   << CONVERTER_DLL_NAME << ": ./make.sh golden pins its values";
    }
    PluginTest::SetUp();
    if (HasFatalFailure()) return;
    if (!PinnedOptionsAndCommands()) {
      GTEST_SKIP() << "the golden values pin other options or commands than this build's: "
                      "./make.sh golden pins its values";
    }
  }

  bool PinnedOptionsAndCommands() {
    std::string names;
    for (const char* name : kGoldenOptionNames) names += std::string(name) + '\0';
    std::vector<int32_t> commands;
    for (int32_t i = 0; i < descriptor().command_count; ++i) {
      commands.push_back(descriptor().commands[i].command_id);
    }
    return NamesList(descriptor().option_names) == names + '\0' &&
           commands ==
               std::vector<int32_t>(std::begin(kGoldenCommandIds), std::end(kGoldenCommandIds));
  }
};

TEST_F(GoldenTest, OptionsAtLoadAreStoredAsPinned) {
  EXPECT_EQ(descriptor().option_count, static_cast<int32_t>(std::size(kGoldenOptionNames)));
  DialogScript script;
  script.press = DialogPress::kOkButton;
  DialogRun run = RunDialogUnderTest(descriptor(), OptionsDialog(), script);
  ASSERT_TRUE(run.opened);
  std::string stored;
  for (const char* field : kGoldenDefaultFields) stored += std::string(field) + '\0';
  EXPECT_EQ(std::string(descriptor().option_values, stored.size()), stored);
}

TEST_F(GoldenTest, DescriptorAndFileName) {
  EXPECT_STREQ(descriptor().name, kGoldenDescriptorName);
  EXPECT_STREQ(descriptor().file_mask, kGoldenFileMask);
  char buffer[MAX_PATH];
  const std::string path(buffer, GetModuleFileNameA(reader.module(), buffer, MAX_PATH));
  EXPECT_EQ(path.substr(path.rfind('\\') + 1), kGoldenDllName);
}

TEST_F(GoldenTest, Texts) {
  const struct {
    int32_t id;
    std::string text;
  } texts[] = {
      {kTextTitle, kGoldenTitle},
      {kTextDescription, std::string(kGoldenDescription) + "\r\n" + kGoldenCopyright},
      {kTextFileType, kGoldenFileType},
      {kMenuId, kGoldenMenu},
      {kGoldenCommandIds[0], kGoldenAboutCommand},
      {kGoldenCommandIds[1], kGoldenGoToCommand},
  };
  for (const auto& t : texts) {
    char out[1024];
    int32_t stored = descriptor().get_text(0, 0, t.id, out, sizeof out);
    EXPECT_EQ(std::string(out, stored > 0 ? static_cast<size_t>(stored) : 0), t.text)
        << "text " << t.id;
  }
}

TEST_F(GoldenTest, DialogTemplates) {
  const DialogTemplateFields about =
      ReadDialogTemplate(FindResourceSpan(reader.module(), RT_DIALOG, MAKEINTRESOURCEA(IDD_ABOUT)));
  EXPECT_EQ(about.caption, kGoldenAboutCommand);
  bool about_text_seen = false;
  for (const DialogItemFields& c : about.controls) {
    if (c.id != IDC_ABOUT_TEXT) continue;
    EXPECT_EQ(c.text, TemplateField::Text(kGoldenTitle));
    about_text_seen = true;
  }
  EXPECT_TRUE(about_text_seen);
  const DialogTemplateFields go_to =
      ReadDialogTemplate(FindResourceSpan(reader.module(), RT_DIALOG, MAKEINTRESOURCEA(IDD_GOTO)));
  EXPECT_EQ(go_to.caption, kGoldenGoToCommand);
}

TEST_F(GoldenTest, VersionBlock) {
  std::vector<char> info = FileVersionInfo();
  ASSERT_FALSE(info.empty()) << "no version information, error " << GetLastError();
  const VS_FIXEDFILEINFO* fixed = FixedFileInfo(info);
  ASSERT_NE(fixed, nullptr) << "no fixed version information of its size";
  const uint16_t version[4] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                               HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
  EXPECT_EQ(memcmp(version, kGoldenVersion, sizeof version), 0)
      << version[0] << "." << version[1] << "." << version[2] << "." << version[3];

  const struct {
    const char* key;
    const char* value;
  } strings[] = {
      {"Comments", kGoldenComments},        {"FileDescription", kGoldenFileDescription},
      {"FileVersion", kGoldenVersionText},  {"InternalName", kGoldenFileDescription},
      {"LegalCopyright", kGoldenCopyright}, {"OriginalFilename", kGoldenDllName},
      {"ProductName", kGoldenDllName},      {"ProductVersion", kGoldenVersionText},
  };
  for (const auto& s : strings) {
    const char* text = VersionText(info, s.key);
    ASSERT_NE(text, nullptr) << s.key;
    EXPECT_STREQ(text, s.value) << s.key;
  }
}

// Where the signature stands in a document is the format's to say (at its start, further in, or
// nowhere): the profile's is pinned, and a document of the format's own is claimed.
TEST_F(GoldenTest, SignatureIsPinnedAndTheFormatsDocumentClaimed) {
  EXPECT_STREQ(CONVERTER_SIGNATURE, kGoldenSignature);
  const std::string document = FormatExamples().front().document;
  EXPECT_EQ(descriptor().probe(reinterpret_cast<const uint8_t*>(document.data()),
                               static_cast<uint32_t>(document.size()), 0),
            kProbeClaimed);
}

TEST_F(GoldenTest, IdentityLineIsTaken) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.WriteFile("golden.lng", std::string(kGoldenIdentityLine) + "\r\nGoldish\r\n" +
                                              std::to_string(IDS_MENU) + "=Taken\r\n"));
  reader.language_dir = dir.path();
  reader.language_name = "Goldish";
  reader.FillReaderHalf();
  char out[64];
  descriptor().get_text(1, 0, kMenuId, out, sizeof out);
  EXPECT_STREQ(out, "Taken");
}

}  // namespace
