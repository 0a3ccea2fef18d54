// Which language file the plug-in takes, seen through the reader's get_text with language files
// switched on: the menu's text comes from the file's entry when the file is taken, and from the
// string table when it is passed over.
#include <string.h>

#include <utility>
#include <vector>

#include "base/text_variants.h"
#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/language_dir.h"
#include "tests/blackbox/plugin_fixture.h"

namespace {

const char kMenuText[] = CONVERTER_MENU;  // the string table's text for the menu

// An entry for the menu's text, without its line end.
std::string MenuEntry(const std::string& text) { return std::to_string(IDS_MENU) + "=" + text; }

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
    std::string head = std::string(CONVERTER_IDENTITY_LINE) + "\r\n";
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
  const std::string identity = CONVERTER_IDENTITY_LINE;
  const std::string entry = MenuEntry("Found") + "\r\n";
  std::string name_1022;
  std::string name_1023;
  std::string cr_at_1022 = PaddedHeader(1022, &name_1022);
  std::string cr_at_1023 = PaddedHeader(1023, &name_1023);
  const std::string last = MenuEntry("Found");
  std::string exactly_1024 = LanguageHeader("Russian") +
                             Filler(1024 - LanguageHeader("Russian").size() - last.size()) + last;
  struct Case {
    const char* what;
    Files files;
    std::string language_name;
    std::string text;  // for the menu
  };
  std::vector<Case> cases = {
      {"matching file", {{"ru.lng", LanguageHeader("Russian") + entry}}, "Russian", "Found"},
      {"name in another case", {{"ru.lng", LanguageHeader("rUSSIAN") + entry}}, "Russian", "Found"},
      {"identity with its last byte changed",
       {{"ru.lng", WithLastByteChanged(identity) + "\r\nRussian\r\n" + entry}},
       "Russian",
       kMenuText},
      {"identity with a trailing space",
       {{"ru.lng", identity + " \r\nRussian\r\n" + entry}},
       "Russian",
       kMenuText},
      {"byte-order mark",
       {{"ru.lng", "\xEF\xBB\xBF" + LanguageHeader("Russian") + entry}},
       "Russian",
       kMenuText},
      // The entries end with CR LF, so a file whose header were taken would give its entry.
      {"header lines ended by LF alone",
       {{"ru.lng", identity + "\nRussian\n" + MenuEntry("First") + "\r\n" + entry}},
       "Russian",
       kMenuText},
      {"other language", {{"de.lng", LanguageHeader("German") + entry}}, "Russian", kMenuText},
      // The name line is also a candidate entry, so a name that begins with the menu's key shows
      // whether a file without entries is taken.
      {"no CR LF behind the name",
       {{"x.lng", identity + "\r\n" + MenuEntry("Name")}},
       MenuEntry("Name"),
       kMenuText},
      {"CR LF behind the name, no entries",
       {{"x.lng", LanguageHeader(MenuEntry("Name"))}},
       MenuEntry("Name"),
       "Name"},
      {"second CR at 1022", {{"x.lng", cr_at_1022 + entry}}, name_1022, "Found"},
      {"second CR at 1023, LF at 1024", {{"x.lng", cr_at_1023 + entry}}, name_1023, kMenuText},
      {"entry far behind the first 1024 bytes",
       {{"ru.lng", LanguageHeader("Russian") + Filler(3000) + entry}},
       "Russian",
       "Found"},
      // The entry ends the file: only the NUL that the loader appends ends it.
      {"file of exactly 1024 bytes, entry at its end",
       {{"ru.lng", exactly_1024}},
       "Russian",
       "Found"},
      // Wine's directory search yields names sorted without regard to case (a before B); Windows
      // promises no order, so this case holds for Wine only.
      {"two files for one language",
       {{"B.lng", LanguageHeader("Russian") + MenuEntry("from B") + "\r\n"},
        {"a.lng", LanguageHeader("Russian") + MenuEntry("from a") + "\r\n"}},
       "Russian",
       "from a"},
      {"foreign files first",
       {{"a.lng", "Another plugin\r\nRussian\r\n" + MenuEntry("Foreign") + "\r\n"},
        {"b.lng", LanguageHeader("German") + MenuEntry("German") + "\r\n"},
        {"c.lng", LanguageHeader("Russian") + entry}},
       "Russian",
       "Found"},
      {"files of other extensions",
       {{"ru.txt", LanguageHeader("Russian") + entry}},
       "Russian",
       kMenuText},
  };
  const std::string other_case = SwapLetterCase(identity);
  if (other_case != identity) {
    cases.push_back({"identity in the other letter case",
                     {{"ru.lng", other_case + "\r\nRussian\r\n" + entry}},
                     "Russian",
                     kMenuText});
  }
  for (const Case& c : cases) {
    TempLanguageDir dir;
    for (const auto& file : c.files) ASSERT_TRUE(dir.WriteFile(file.first, file.second)) << c.what;
    Use(dir.path(), c.language_name);
    EXPECT_EQ(Text(kMenuId), c.text) << c.what;
  }
  EXPECT_EQ(exactly_1024.size(), 1024u);
}

TEST_F(LanguageFileTest, NulEndsTheLanguageText) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.WriteFile(
      "ru.lng", LanguageHeader("Russian") + std::to_string(kTextTitle + kTextIdOffset) +
                    "=Before\r\n" + std::string(1, '\0') + "\r\n" + MenuEntry("Behind") + "\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(kTextTitle), "Before");
  EXPECT_EQ(Text(kMenuId), kMenuText);
}

TEST_F(LanguageFileTest, EntryThatCannotBeOpenedIsPassedOver) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.MakeDirectory("a.lng"));
  ASSERT_TRUE(dir.WriteFile("b.lng", LanguageHeader("Russian") + MenuEntry("Found") + "\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(kMenuId), "Found");
}

TEST_F(LanguageFileTest, MissingDirectoryOrNamesGiveStringTableTexts) {
  TempLanguageDir dir;
  ASSERT_TRUE(dir.WriteFile("ru.lng", LanguageHeader("Russian") + MenuEntry("Found") + "\r\n"));
  Use(dir.path() + "\\missing", "Russian");
  EXPECT_EQ(Text(kMenuId), kMenuText);

  Use(dir.path(), "Russian");
  ASSERT_EQ(Text(kMenuId), "Found");
  descriptor().language_dir = NULL;
  EXPECT_EQ(Text(kMenuId), kMenuText) << "null language_dir";
  reader.FillReaderHalf();
  descriptor().language_name = NULL;
  EXPECT_EQ(Text(kMenuId), kMenuText) << "null language_name";
}

// Paths are built within MAX_PATH (259 characters and a NUL): a search pattern that would not fit
// gives none, and a file whose path would not fit is passed over. A bound that slipped at these
// edges would write past the plug-in's path buffer, which Wine does not report; the unit test of
// the path join, under AddressSanitizer, does.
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
  ASSERT_TRUE(dir.WriteFile(fits + "\\a.lng", matching + MenuEntry("Fits") + "\r\n"));
  Use(dir.path() + "\\" + fits, "Russian");
  EXPECT_EQ(Text(kMenuId), "Fits");
  // A longer name that sorts first gives a path of 262 characters: passed over.
  ASSERT_TRUE(dir.WriteFile(fits + "\\0000.lng", matching + MenuEntry("Too long") + "\r\n"));
  EXPECT_EQ(Text(kMenuId), "Fits");

  // From 254 characters on, the pattern would need 260 characters and a NUL or more; at 260 the
  // directory alone fills the buffer.
  for (size_t length : {254, 258, 259, 260, 261}) {
    std::string too_long = dir_of_length(length);
    ASSERT_TRUE(dir.WriteFile(too_long + "\\a.lng", matching + MenuEntry("Found") + "\r\n"));
    Use(dir.path() + "\\" + too_long, "Russian");
    EXPECT_EQ(Text(kMenuId), kMenuText) << "a directory of " << length << " characters";
  }

  Use(std::string(1000, 'x'), "Russian");
  EXPECT_EQ(Text(kMenuId), kMenuText);
}

// Sparse files stand for files too big to load: they take no disk space.
TEST_F(LanguageFileTest, FileTooBigToLoadEndsTheSearch) {
  // A 32-bit process that is not large-address-aware cannot get a 2 GiB block, so the first
  // matching file cannot be loaded; the search ends there, and the next file is not tried.
  TempLanguageDir dir;
  const std::string head = LanguageHeader("Russian") + MenuEntry("Huge") + "\r\n";
  ASSERT_TRUE(dir.WriteSparseFile("a.lng", head, 0x80000000ull));
  ASSERT_TRUE(dir.WriteFile("b.lng", LanguageHeader("Russian") + MenuEntry("from b") + "\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(kMenuId), kMenuText);
}

TEST_F(LanguageFileTest, SizeReadAsInvalidIsPassedOver) {
  // Its low 32 bits are 0xFFFFFFFF, which GetFileSize answers as INVALID_FILE_SIZE: the block
  // of size + 1 bytes would wrap to 0, so the file is passed over and the next one is taken.
  TempLanguageDir dir;
  const std::string head = LanguageHeader("Russian") + MenuEntry("Huge") + "\r\n";
  ASSERT_TRUE(dir.WriteSparseFile("a.lng", head, 0x1FFFFFFFFull));
  ASSERT_TRUE(dir.WriteFile("b.lng", LanguageHeader("Russian") + MenuEntry("from b") + "\r\n"));
  Use(dir.path(), "Russian");
  EXPECT_EQ(Text(kMenuId), "from b");
}

}  // namespace
