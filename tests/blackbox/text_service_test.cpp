// The reader's get_text: which numbers are served, string table or language file, cutting to the
// buffer, and no growth of handles or memory over many calls.
#include <string.h>

#include "tests/blackbox/language_dir.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tools/reader/process_counts.h"

namespace {

const char kDescriptionFirstLine[] =
    "Test plugin-converter, template for writing of converters for bookreader Tarnivel.";

struct Served {
  int32_t id;
  const char* table_text;  // the string table's text; for id 2 only its first line
  const char* entry;       // the language file's entry for id + 1010
  const char* entry_text;  // what that entry gives
};

const Served kServed[] = {
    {1, "Tarnivel test plugin-converter from Tarnivel", "1011=Title", "Title"},
    {2, kDescriptionFirstLine, "1012=Line one\\r\\nLine two", "Line one\r\nLine two"},
    {3, "My test format files", "1013=Format", "Format"},
    {50, "My test plugin", "1060=Menu", "Menu"},
    {51, "About My test plugin", "1061=About", "About"},
    {52, "My test goto in text", "1062=Go to", "Go to"},
};

class TextServiceTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    std::string file = LanguageHeader("Russian");
    for (const Served& s : kServed) file += std::string(s.entry) + "\r\n";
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
};

TEST_F(TextServiceTest, OtherNumbersAreNotServed) {
  for (int32_t id : {0, 4, 49, 53, -1, 1011, 1060, INT32_MIN}) {
    for (int32_t use : {0, 1}) {
      int32_t stored = -1;
      EXPECT_EQ(Text(use, id, 16, &stored), "") << "id " << id;
      EXPECT_EQ(stored, 0) << "id " << id;
    }
  }
}

TEST_F(TextServiceTest, SwitchOffGivesStringTableTexts) {
  for (const Served& s : kServed) {
    std::string text = Text(0, s.id);
    if (s.id == 2) {
      // Two lines: the description, then CR LF and the copyright line.
      ASSERT_EQ(text.compare(0, strlen(s.table_text) + 2, std::string(s.table_text) + "\r\n"), 0);
      std::string second = text.substr(strlen(s.table_text) + 2);
      EXPECT_FALSE(second.empty());
      EXPECT_EQ(second.find_first_of("\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(text, s.table_text) << "id " << s.id;
    }
  }
}

TEST_F(TextServiceTest, SwitchOnGivesTheMatchingFilesEntries) {
  for (const Served& s : kServed) EXPECT_EQ(Text(1, s.id), s.entry_text) << "id " << s.id;
  // Any non-zero value switches language files on.
  EXPECT_EQ(Text(-7, 50), "Menu");
}

TEST_F(TextServiceTest, MissingOrEmptyEntriesFallBack) {
  ASSERT_TRUE(dir.WriteFile("ru.lng", LanguageHeader("Russian") + "1013=\r\n1061=About\r\n"));
  EXPECT_EQ(Text(1, 3), "My test format files") << "empty entry";
  EXPECT_EQ(Text(1, 50), "My test plugin") << "no entry";
  EXPECT_EQ(Text(1, 51), "About");
}

TEST_F(TextServiceTest, TextsAreCutToTheBuffer) {
  EXPECT_EQ(Text(0, 1, 5), "Tarn");
  EXPECT_EQ(Text(1, 50, 3), "Me");
  // A line break that does not fit whole is left out of a language entry.
  EXPECT_EQ(Text(1, 2, 10), "Line one");
  EXPECT_EQ(Text(1, 2, 11), "Line one\r\n");
  EXPECT_EQ(Text(1, 2, 13), "Line one\r\nL");
  for (int32_t use : {0, 1}) {
    int32_t stored = -1;
    EXPECT_EQ(Text(use, 1, 1, &stored), "");
    EXPECT_EQ(stored, 0);
  }
}

TEST_F(TextServiceTest, ManyCallsGrowNeitherHandlesNorMemory) {
  // Calls that take the file, and calls that read every file and pass it over.
  auto calls = [&](int count) {
    for (int i = 0; i < count; ++i) {
      reader.language_name = i % 2 == 0 ? "Russian" : "Klingon";
      reader.FillReaderHalf();
      char out[64];
      descriptor().get_text(1, 0, kServed[i % 6].id, out, sizeof out);
    }
  };
  ASSERT_TRUE(dir.WriteFile("foreign.lng", "Another plugin\r\nKlingon\r\n1060=x\r\n"));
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
