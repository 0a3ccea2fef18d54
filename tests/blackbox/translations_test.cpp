// The translations that ship with the plug-in, as the build puts them beside the test program:
// each carries the profile's identity line, so that the plug-in takes it, is a well-formed language
// file with every text the plug-in asks for, and gives its entries for its language.
#include <stdlib.h>
#include <windows.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/plugin_fixture.h"

namespace {

struct ShippedFile {
  std::string name;
  std::string bytes;
};

std::string ShippedDir() { return PathBesideProgram("languages"); }

// Every shipped language file. A file that is added later is checked without a change here.
std::vector<ShippedFile> ShippedFiles() {
  std::vector<ShippedFile> files;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((ShippedDir() + "\\*.lng").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    std::ifstream in(ShippedDir() + "\\" + entry.cFileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files.push_back({entry.cFileName, bytes.str()});
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return files;
}

// The file's lines, each without its CR LF; `ends_well` turns false when a line ends otherwise.
std::vector<std::string> Lines(const std::string& bytes, bool* ends_well) {
  std::vector<std::string> lines;
  *ends_well = true;
  for (size_t begin = 0; begin < bytes.size();) {
    size_t end = bytes.find("\r\n", begin);
    if (end == std::string::npos) {
      *ends_well = false;
      end = bytes.size();
    }
    lines.push_back(bytes.substr(begin, end - begin));
    if (lines.back().find_first_of("\r\n") != std::string::npos) *ends_well = false;
    begin = end + 2;
  }
  return lines;
}

// The text that the file's first entry for `text_id` gives: line breaks written as the four
// characters \r\n become CR LF. Empty when there is no entry.
std::string EntryText(const std::vector<std::string>& lines, int text_id) {
  const std::string key = std::to_string(text_id) + "=";
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].compare(0, key.size(), key) != 0) continue;
    std::string text = lines[i].substr(key.size());
    for (size_t at = text.find("\\r\\n"); at != std::string::npos; at = text.find("\\r\\n", at))
      text.replace(at, 4, "\r\n");
    return text;
  }
  return "";
}

// The files as the build placed them beside the programs, with the profile's identity line.
TEST(Translations, CarryTheProfilesIdentityLine) {
  const std::vector<ShippedFile> files = ShippedFiles();
  ASSERT_FALSE(files.empty()) << "no language file in " << ShippedDir();
  for (const ShippedFile& f : files) {
    bool ends_well = false;
    std::vector<std::string> lines = Lines(f.bytes, &ends_well);
    EXPECT_TRUE(ends_well) << "languages/" << f.name << ": every line must end with CR LF";
    const std::string first = lines.empty() ? "" : lines[0];
    EXPECT_EQ(first, CONVERTER_IDENTITY_LINE)
        << "languages/" << f.name << " begins with \"" << first
        << "\", but the profile's identity line is \"" << CONVERTER_IDENTITY_LINE
        << "\": the plug-in passes the file over. The build puts the profile's line in place "
           "(kit/scripts/place_files.py): rebuild the target shipped_files.";
  }
}

// Every entry is one that the plug-in asks for, once and not empty. The template's files carry
// every text of its tables; a converter's new options and commands may still wait for their
// translations (lng-check lists what is missing).
TEST(Translations, AreCompleteLanguageFiles) {
  const std::set<int> wanted = AskedTextIds();
  const bool every_text = TablesAreTheTemplates();

  for (const ShippedFile& f : ShippedFiles()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.bytes.find('\0'), std::string::npos);
    bool ends_well = false;
    std::vector<std::string> lines = Lines(f.bytes, &ends_well);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_FALSE(lines[1].empty()) << "the language name";
    std::set<int> found;
    for (size_t i = 2; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.empty() || line[0] == ';') continue;  // a comment, for the translator
      size_t equals = line.find('=');
      ASSERT_NE(equals, std::string::npos) << line;
      int id = atoi(line.substr(0, equals).c_str());
      EXPECT_TRUE(wanted.count(id)) << line << ": the plug-in never asks for it";
      EXPECT_TRUE(found.insert(id).second) << "twice: " << id;
      EXPECT_GT(line.size(), equals + 1) << "empty entry " << id;
      if (id == IDS_PLUGIN_DESCRIPTION) {
        EXPECT_NE(line.find("\\r\\n"), std::string::npos) << "the description has two lines";
      }
    }
    if (every_text) {
      EXPECT_EQ(found, wanted);
    }
  }
}

// Each entry records the English text it translates, in a comment line above it, so that
// lng-check can tell a translation whose English text has changed since.
TEST(Translations, RecordTheEnglishTheyTranslate) {
  for (const ShippedFile& f : ShippedFiles()) {
    SCOPED_TRACE(f.name);
    bool ends_well = false;
    std::vector<std::string> lines = Lines(f.bytes, &ends_well);
    for (size_t i = 2; i < lines.size(); ++i) {
      if (lines[i].empty() || lines[i][0] == ';') continue;
      bool recorded = false;
      for (size_t above = i - 1; above >= 2 && !lines[above].empty() && lines[above][0] == ';';
           --above) {
        recorded = recorded || lines[above].compare(0, 11, "; English: ") == 0;
      }
      EXPECT_TRUE(recorded) << lines[i];
    }
  }
}

TEST_F(PluginTest, TranslationsAreTakenForTheirLanguages) {
  std::vector<int32_t> served = {kTextTitle, kTextDescription, kTextFileType, kMenuId};
  for (int32_t command : CommandNumbers()) served.push_back(command);
  for (const ShippedFile& f : ShippedFiles()) {
    bool ends_well = false;
    std::vector<std::string> lines = Lines(f.bytes, &ends_well);
    ASSERT_GE(lines.size(), 2u) << f.name;
    reader.language_dir = ShippedDir();
    reader.language_name = lines[1];
    reader.FillReaderHalf();
    for (int32_t id : served) {
      char translated[1024];
      int32_t stored = descriptor().get_text(1, 0, id, translated, sizeof translated);
      // A text that the file does not translate yet stays in English.
      std::string expected = EntryText(lines, id + kTextIdOffset);
      if (expected.empty()) expected = StringTableText(reader.module(), id + kTextIdOffset);
      EXPECT_EQ(std::string(translated, static_cast<size_t>(stored)), expected)
          << f.name << " id " << id;
    }
  }
}

}  // namespace
