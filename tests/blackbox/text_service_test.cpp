// The reader's get_text: which numbers are served, string table or language file, cutting to the
// buffer, and no growth of handles or memory over many calls.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile.h"
#include "tests/blackbox/dialog_support.h"
#include "kit/tests/support/language_dir.h"
#include "tests/blackbox/plugin_fixture.h"
#include "kit/reader/process_counts.h"

namespace {

struct Served {
  int32_t id;
  std::string table_text;  // the string table's text
  std::string value;       // the language file's entry for the text, as written there
  std::string entry_text;  // what that entry gives
};

// The profile's texts, and each command's caption, the string that its number names.
std::vector<Served> ServedTexts(HMODULE module) {
  std::vector<Served> served = {
      {kTextTitle, CONVERTER_TITLE, "Title", "Title"},
      {kTextDescription, CONVERTER_DESCRIPTION_TEXT, "Line one\\r\\nLine two",
       "Line one\r\nLine two"},
      {kTextFileType, CONVERTER_FILE_TYPE, "Format", "Format"},
      {kMenuId, CONVERTER_MENU, "Menu", "Menu"},
  };
  for (int32_t command : CommandNumbers()) {
    const std::string entry = "Command " + std::to_string(command);
    served.push_back({command, StringTableText(module, command + kTextIdOffset), entry, entry});
  }
  return served;
}

// A language file's line for text number `id`, without its line end.
std::string Entry(int32_t id, const std::string& value) {
  return std::to_string(id + kTextIdOffset) + "=" + value;
}

class TextServiceTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    served = ServedTexts(reader.module());
    std::string file = LanguageHeader("Russian");
    for (const Served& s : served) file += Entry(s.id, s.value) + "\r\n";
    ASSERT_TRUE(dir.WriteFile("ru.lng", file));
    reader.language_dir = dir.path();
    reader.language_name = "Russian";
    reader.FillReaderHalf();
  }

  // The text and the count get_text gives; `out` is filled with 'z' first, so an unset buffer
  // shows.
  std::string Text(int32_t use_language_file, int32_t id, int32_t max, int32_t* stored) {
    std::string out(static_cast<size_t>(max) + 8, 'z');
    *stored = descriptor().get_text(use_language_file, 0xDEADBEEF, id, &out[0], max);
    EXPECT_EQ(out.compare(static_cast<size_t>(max), 8, "zzzzzzzz"), 0) << "written past max";
    out.resize(strlen(out.c_str()));
    return out;
  }
  std::string Text(int32_t use_language_file, int32_t id, int32_t max = 1024) {
    int32_t stored = 0;
    std::string out = Text(use_language_file, id, max, &stored);
    EXPECT_EQ(stored, static_cast<int32_t>(out.size())) << "id " << id;
    return out;
  }

  TempLanguageDir dir;
  std::vector<Served> served;
};

TEST_F(TextServiceTest, OtherNumbersAreNotServed) {
  // Next to the served numbers, and their text identifiers.
  const std::vector<int32_t> commands = CommandNumbers();
  const int32_t past_the_commands = *std::max_element(commands.begin(), commands.end()) + 1;
  for (int32_t id : {0, kTextFileType + 1, kMenuId - 1, past_the_commands, -1,
                     kTextTitle + kTextIdOffset, kMenuId + kTextIdOffset, INT32_MIN}) {
    for (int32_t use : {0, 1}) {
      int32_t stored = -1;
      EXPECT_EQ(Text(use, id, 16, &stored), "") << "id " << id;
      EXPECT_EQ(stored, 0) << "id " << id;
    }
  }
}

TEST_F(TextServiceTest, SwitchOffGivesStringTableTexts) {
  // The description is two lines: the description itself, then CR LF and the copyright line.
  for (const Served& s : served) EXPECT_EQ(Text(0, s.id), s.table_text) << "id " << s.id;
}

TEST_F(TextServiceTest, SwitchOnGivesTheMatchingFilesEntries) {
  for (const Served& s : served) EXPECT_EQ(Text(1, s.id), s.entry_text) << "id " << s.id;
  // Any non-zero value switches language files on.
  EXPECT_EQ(Text(-7, kMenuId), "Menu");
}

TEST_F(TextServiceTest, MissingOrEmptyEntriesFallBack) {
  ASSERT_TRUE(dir.WriteFile("ru.lng", LanguageHeader("Russian") + Entry(kTextFileType, "") +
                                          "\r\n" + Entry(kTextTitle, "Title") + "\r\n"));
  EXPECT_EQ(Text(1, kTextFileType), CONVERTER_FILE_TYPE) << "empty entry";
  EXPECT_EQ(Text(1, kMenuId), CONVERTER_MENU) << "no entry";
  EXPECT_EQ(Text(1, kTextTitle), "Title");
}

TEST_F(TextServiceTest, TextsAreCutToTheBuffer) {
  EXPECT_EQ(Text(0, kTextTitle, 5), std::string(CONVERTER_TITLE).substr(0, 4));
  EXPECT_EQ(Text(1, kMenuId, 3), "Me");
  // A line break that does not fit whole is left out of a language entry.
  EXPECT_EQ(Text(1, kTextDescription, 10), "Line one");
  EXPECT_EQ(Text(1, kTextDescription, 11), "Line one\r\n");
  EXPECT_EQ(Text(1, kTextDescription, 13), "Line one\r\nL");
  for (int32_t use : {0, 1}) {
    int32_t stored = -1;
    EXPECT_EQ(Text(use, kTextTitle, 1, &stored), "");
    EXPECT_EQ(stored, 0);
  }
}

TEST_F(TextServiceTest, ManyCallsGrowNeitherHandlesNorMemory) {
  // Every way to an answer, each for every number: the file's entry; the string table behind a
  // file with some entries, an empty one among them; behind files that are all passed over, of
  // other languages and of another plug-in; and with the switch off.
  ASSERT_TRUE(dir.WriteFile("partial.lng", LanguageHeader("Partial") + Entry(kTextTitle, "Title") +
                                               "\r\n" + Entry(kTextFileType, "") + "\r\n"));
  ASSERT_TRUE(
      dir.WriteFile("foreign.lng", "Another plugin\r\nKlingon\r\n" + Entry(kMenuId, "x") + "\r\n"));
  const struct {
    int32_t use_language_file;
    const char* language_name;
  } sources[] = {{1, "Russian"}, {1, "Partial"}, {1, "Klingon"}, {0, "Russian"}};
  auto calls = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const auto& source = sources[i / served.size() % 4];
      reader.language_name = source.language_name;
      reader.FillReaderHalf();
      char out[64];
      descriptor().get_text(source.use_language_file, 0, served[i % served.size()].id, out,
                            sizeof out);
    }
  };
  calls(50);
  ProcessCounts before = TakeProcessCounts();
  calls(2000);
  ProcessCounts after = TakeProcessCounts();
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.heap_blocks, before.heap_blocks);
  EXPECT_EQ(after.heap_bytes, before.heap_bytes);

  // The counts do see a handle and a block that stay.
  ProcessCounts baseline = TakeProcessCounts();
  HANDLE file = CreateFileA((dir.path() + "\\ru.lng").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 1000);
  ProcessCounts held = TakeProcessCounts();
  CloseHandle(file);
  GlobalFree(block);
  EXPECT_EQ(held.handles, baseline.handles + 1);
  EXPECT_EQ(held.heap_blocks, baseline.heap_blocks + 1);
  EXPECT_GE(held.heap_bytes, baseline.heap_bytes + 1000);
}

}  // namespace
