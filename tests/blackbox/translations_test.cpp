// The translations that ship with the plug-in: well-formed language files with every text the
// plug-in asks for, and taken by the plug-in for their languages. They are copied beside the test
// program at build time.
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/blackbox/language_dir.h"
#include "tests/blackbox/plugin_fixture.h"

namespace {

struct Translation {
  const char* file;
  const char* language_name;
  const char* menu_text;  // entry 1060 in the file's code page
};

const Translation kTranslations[] = {
    // "Мой тестовый плагин" in code page 1251.
    {"russian.lng", "Russian",
     "\xCC\xEE\xE9 \xF2\xE5\xF1\xF2\xEE\xE2\xFB\xE9 \xEF\xEB\xE0\xE3\xE8\xED"},
    {"german.lng", "German", "Mein Test-Plugin"},
};

std::string ReadShipped(const char* file) {
  std::ifstream in(PathBesideProgram("languages\\") + file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Translations, AreCompleteLanguageFiles) {
  std::set<int> wanted;
  for (int id = 1011; id <= 1013; ++id) wanted.insert(id);
  for (int id = 1020; id <= 1027; ++id) wanted.insert(id);
  for (int id = 1060; id <= 1066; ++id) wanted.insert(id);

  for (const Translation& t : kTranslations) {
    std::string text = ReadShipped(t.file);
    ASSERT_FALSE(text.empty()) << t.file;
    EXPECT_EQ(text.find('\0'), std::string::npos) << t.file;
    std::set<int> found;
    size_t line_number = 0;
    for (size_t begin = 0; begin < text.size(); ++line_number) {
      size_t end = text.find("\r\n", begin);
      ASSERT_NE(end, std::string::npos) << t.file << ": every line ends with CR LF";
      std::string line = text.substr(begin, end - begin);
      begin = end + 2;
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << t.file << ": bare CR or LF";
      if (line_number == 0) {
        EXPECT_EQ(line, kIdentityLine) << t.file << ": no byte-order mark, the identity line";
      } else if (line_number == 1) {
        EXPECT_EQ(line, t.language_name) << t.file;
      } else {
        size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << t.file << ": " << line;
        int id = atoi(line.substr(0, equals).c_str());
        EXPECT_TRUE(wanted.count(id)) << t.file << ": " << line;
        EXPECT_TRUE(found.insert(id).second) << t.file << ": twice: " << id;
        EXPECT_GT(line.size(), equals + 1) << t.file << ": empty entry " << id;
        if (id == 1012) {
          EXPECT_NE(line.find("\\r\\n"), std::string::npos) << t.file;
        }
      }
    }
    EXPECT_EQ(found, wanted) << t.file;
  }
}

TEST_F(PluginTest, TranslationsAreTakenForTheirLanguages) {
  for (const Translation& t : kTranslations) {
    reader.language_dir = PathBesideProgram("languages");
    reader.language_name = t.language_name;
    reader.FillReaderHalf();
    for (int32_t id : {1, 2, 3, 50, 51, 52}) {
      char from_table[1024];
      char translated[1024];
      descriptor().get_text(0, 0, id, from_table, sizeof from_table);
      int32_t stored = descriptor().get_text(1, 0, id, translated, sizeof translated);
      EXPECT_GT(stored, 0) << t.file << " id " << id;
      EXPECT_STRNE(translated, from_table) << t.file << " id " << id;
      if (id == 2) {
        EXPECT_NE(strstr(translated, "\r\n"), nullptr) << t.file;
      }
      if (id == 50) {
        EXPECT_STREQ(translated, t.menu_text) << t.file;
      }
    }
  }
}

}  // namespace
