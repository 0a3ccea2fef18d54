// Which language file the plug-in takes, seen through the reader's get_text with language files
// switched on: text 50 comes from the file's entry for 1060 when the file is taken, and from the
// string table ("My test plugin") when it is passed over.
#include <string.h>

#include <utility>
#include <vector>

#include "tests/blackbox/language_dir.h"
#include "tests/blackbox/plugin_fixture.h"

namespace {

const char kMenuText[] = "My test plugin";  // string-table text 1060, for id 50

typedef std::vector<std::pair<std::string, std::string>> Files;

class LanguageFileTest : public PluginTest {
 protected:
  void Use(const std::string& dir, const std::string& language_name) {
    reader.language_dir = dir;
    reader.language_name = language_name;
    reader.FillReaderHalf();
  }

  std::string Text(int32_t id, int32_t max = 1024) {
    std::string out(static_cast<size_t>(max), 'z');
    int32_t stored = descriptor().get_text(1, 0, id, &out[0], max);
    out.resize(strlen(out.c_str()));
    EXPECT_EQ(stored, static_cast<int32_t>(out.size())) << "id " << id;
    return out;
  }

  // A header whose second line is padded so that its CR lies at byte `cr`; the padded name is
  // stored in `name`.
  static std::string PaddedHeader(size_t cr, std::string* name) {
    std::string head = std::string(kIdentityLine) + "\r\n";
    *name = std::string(cr - head.size(), 'n');
    return head + *name + "\r\n";
  }
};

// Lines that are no entry, `bytes` bytes in all (at least 10), the last ended by CR LF.
std::string Filler(size_t bytes) {
  std::string lines = std::string(bytes % 10 + 8, ';') + "\r\n";
  while (lines.size() < bytes) lines += "; filler\r\n";
  return lines;
}

TEST_F(LanguageFileTest, HeaderDecidesWhichFileIsTaken) {
  const std::string entry = "1060=Found\r\n";
  std::string name_1022;
  std::string name_1023;
  std::string cr_at_1022 = PaddedHeader(1022, &name_1022);
  std::string cr_at_1023 = PaddedHeader(1023, &name_1023);
  std::string exactly_1024 = LanguageHeader("Russian") +
                             Filler(1024 - LanguageHeader("Russian").size() - 10) + "1060=Found";
  struct Case {
    const char* what;
    Files files;
    std::string language_name;
    std::string text;  // for id 50
  } cases[] = {
      {"matching file", {{"ru.lng", LanguageHeader("Russian") + entry}}, "Russian", "Found"},
      {"name in another case", {{"ru.lng", LanguageHeader("rUSSIAN") + entry}}, "Russian", "Found"},
      {"identity in another case",
       {{"ru.lng", "Tarnivel test plugin-converter from TARNIVEL\r\nRussian\r\n" + entry}},
       "Russian",
       kMenuText},
      {"identity with a trailing space",
       {{"ru.lng", std::string(kIdentityLine) + " \r\nRussian\r\n" + entry}},
       "Russian",
       kMenuText},
      {"byte-order mark",
       {{"ru.lng", "\xEF\xBB\xBF" + LanguageHeader("Russian") + entry}},
       "Russian",
       kMenuText},
      {"LF line ends",
       {{"ru.lng", std::string(kIdentityLine) + "\nRussian\n1060=Found\n"}},
       "Russian",
       kMenuText},
      {"other language", {{"de.lng", LanguageHeader("German") + entry}}, "Russian", kMenuText},
      // The name line is also a candidate entry, so a name that begins with the key of 1060 shows
      // whether a file without entries is taken.
      {"no CR LF behind the name",
       {{"x.lng", std::string(kIdentityLine) + "\r\n1060=Name"}},
       "1060=Name",
       kMenuText},
      {"CR LF behind the name, no entries",
       {{"x.lng", LanguageHeader("1060=Name")}},
       "1060=Name",
       "Name"},
      {"second CR at 1022", {{"x.lng", cr_at_1022 + entry}}, name_1022, "Found"},
      {"second CR at 1023, LF at 1024", {{"x.lng", cr_at_1023 + entry}}, name_1023, kMenuText},
      {"entry far behind the first 1024 bytes",
       {{"ru.lng", LanguageHeader("Russian") + Filler(3000) + entry}},
       "Russian",
       "Found"},
      {"file of exactly 1024 bytes, entry at its end",
       {{"ru.lng", exactly_1024}},
       "Russian",
       "Found"},
      // Wine's directory search yields names sorted without regard to case (a before B); Windows
      // promises no order, so this case holds for Wine only.
      {"two files for one language",
       {{"B.lng", LanguageHeader("Russian") + "1060=from B\r\n"},
        {"a.lng", LanguageHeader("Russian") + "1060=from a\r\n"}},
       "Russian",
       "from a"},
      {"foreign files first",
       {{"a.lng", "Another plugin\r\nRussian\r\n1060=Foreign\r\n"},
        {"b.lng", LanguageHeader("German") + "1060=German\r\n"},
        {"c.lng", LanguageHeader("Russian") + entry}},
       "Russian",
       "Found"},
      {"files of other extensions",
       {{"ru.txt", LanguageHeader("Russian") + entry}},
       "Russian",
       kMenuText},
  };
  for (const Case& c : cases) {
    TempLanguageDir dir;
    for (const auto& file : c.files) ASSERT_TRUE(dir.WriteFile(file.first, file.second)) << c.what;
    Use(dir.path(), c.language_name);
    EXPECT_EQ(Text(50), c.text) << c.what;
  }
  EXPECT_EQ(exactly_1024.size(), 1024u);
}

TEST_F(LanguageFileTest, NulEndsTheLanguageText) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.WriteFile("ru.lng", LanguageHeader("Russian") + "1061=Before\r\n" +
                                          std::string(1, '\0') + "\r\n1060=Behind\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(51), "Before");
  EXPECT_EQ(Text(50), kMenuText);
}

TEST_F(LanguageFileTest, EntryThatCannotBeOpenedIsPassedOver) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.MakeDirectory("a.lng"));
  ASSERT_TRUE(dir.WriteFile("b.lng", LanguageHeader("Russian") + "1060=Found\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(50), "Found");
}

TEST_F(LanguageFileTest, MissingDirectoryOrNamesGiveStringTableTexts) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.WriteFile("ru.lng", LanguageHeader("Russian") + "1060=Found\r\n"));
  Use(dir.path() + "\\missing", "Russian");
  EXPECT_EQ(Text(50), kMenuText);

  Use(dir.path(), "Russian");
  ASSERT_EQ(Text(50), "Found");
  descriptor().language_dir = NULL;
  EXPECT_EQ(Text(50), kMenuText) << "null language_dir";
  reader.FillReaderHalf();
  descriptor().language_name = NULL;
  EXPECT_EQ(Text(50), kMenuText) << "null language_name";
}

// Paths are built within MAX_PATH (259 characters and a NUL): a search pattern that would not fit
// gives none, and a file whose path would not fit is passed over.
TEST_F(LanguageFileTest, PathsStayWithinMaxPath) {
  TempLanguageDir dir;
  // A subdirectory that brings the directory's path to `length` characters.
  auto dir_of_length = [&](size_t length) {
    std::string name = std::string(length - dir.path().size() - 1, 'd');
    EXPECT_TRUE(dir.MakeDirectory(name));
    return name;
  };
  ASSERT_LT(dir.path().size(), 200u);
  const std::string matching = LanguageHeader("Russian");

  // 253 characters: the pattern "\*.lng" ends at 259, and so does the path of "a.lng".
  std::string fits = dir_of_length(253);
  ASSERT_TRUE(dir.WriteFile(fits + "\\a.lng", matching + "1060=Fits\r\n"));
  Use(dir.path() + "\\" + fits, "Russian");
  EXPECT_EQ(Text(50), "Fits");
  // A longer name that sorts first gives a path of 262 characters: passed over.
  ASSERT_TRUE(dir.WriteFile(fits + "\\0000.lng", matching + "1060=Too long\r\n"));
  EXPECT_EQ(Text(50), "Fits");

  // 254 characters: the pattern would need 260 characters and a NUL.
  std::string too_long = dir_of_length(254);
  ASSERT_TRUE(dir.WriteFile(too_long + "\\a.lng", matching + "1060=Found\r\n"));
  Use(dir.path() + "\\" + too_long, "Russian");
  EXPECT_EQ(Text(50), kMenuText);

  Use(std::string(1000, 'x'), "Russian");
  EXPECT_EQ(Text(50), kMenuText);
}

// Sparse files stand for files too big to load: they take no disk space.
TEST_F(LanguageFileTest, FileTooBigToLoadEndsTheSearch) {
  // A 32-bit process that is not large-address-aware cannot get a 2 GiB block, so the first
  // matching file cannot be loaded; the search ends there, and the next file is not tried.
  TempLanguageDir dir;
  const std::string head = LanguageHeader("Russian") + "1060=Huge\r\n";
  ASSERT_TRUE(dir.WriteSparseFile("a.lng", head, 0x80000000ull));
  ASSERT_TRUE(dir.WriteFile("b.lng", LanguageHeader("Russian") + "1060=from b\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(50), kMenuText);
}

TEST_F(LanguageFileTest, SizeReadAsInvalidIsPassedOver) {
  // Its low 32 bits are 0xFFFFFFFF, which GetFileSize answers as INVALID_FILE_SIZE: the block
  // of size + 1 bytes would wrap to 0, so the file is passed over and the next one is taken.
  TempLanguageDir dir;
  const std::string head = LanguageHeader("Russian") + "1060=Huge\r\n";
  ASSERT_TRUE(dir.WriteSparseFile("a.lng", head, 0x1FFFFFFFFull));
  ASSERT_TRUE(dir.WriteFile("b.lng", LanguageHeader("Russian") + "1060=from b\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(50), "from b");
}

}  // namespace
