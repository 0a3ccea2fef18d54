// lng-check on a table of bad language files: each must be explained on the right line.
#include <gtest/gtest.h>

#include <functional>

#include "tests/workbench/workbench_runner.h"

namespace {

// Builds language files with one deliberate fault each, runs lng-check on them and looks in its
// output for the finding at the expected place. The faulty files are edits of one clean file,
// whose fixed layout makes the expected lines, columns and byte positions computable. Two further
// tests check a clean file, which must pass, and a directory in which several files compete for a
// language. Changing the identity line, the language name or the list of identifiers shifts the
// numbers written into the table.
const char kIdentity[] = "Tarnivel test plugin-converter from Tarnivel";
const int kIds[] = {1011, 1012, 1013, 1020, 1021, 1022, 1023, 1024, 1025,
                    1026, 1027, 1060, 1061, 1062, 1063, 1064, 1065, 1066};

// A complete, clean file: the identity line, "Testish", then one entry per line from line 3 on
// (1011 on line 3, 1020 on line 6, 1060 on line 14, 1066 on line 20).
std::string CleanFile() {
  std::string file = std::string(kIdentity) + "\r\nTestish\r\n";
  for (int id : kIds) file += std::to_string(id) + "=T" + std::to_string(id) + "\r\n";
  return file;
}

// Changes the first match alone and returns the text as it was if there is none. The pattern must
// therefore be specific: "Tarnivel" begins the identity line as well as ending it, so the rows
// search for "from Tarnivel" or "Tarnivel" with its CR LF.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern cannot
// make it loop forever.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct BadFile {
  const char* name;
  // Called when the test runs; the std::string carries its own length, so a NUL byte inside the
  // file is kept.
  std::function<std::string()> bytes;
  std::vector<std::string> options;  // "@plugin" stands for mtffconv.dll
  int line;                          // 0: about the file as a whole
  const char* severity;
  // A part of the finding's line; the path, line number and severity in front of it are checked
  // separately.
  const char* message;
};

const BadFile kBadFiles[] = {
    {"ByteOrderMark",
     [] { return "\xEF\xBB\xBF" + CleanFile(); },
     {},
     1,
     "error",
     "UTF-8 byte-order mark"},
    {"LfAlone",
     [] { return ReplaceAll(CleanFile(), "\r\n", "\n"); },
     {},
     1,
     "error",
     "lines end with LF alone"},
    {"IdentityCase",
     [] { return Replace(CleanFile(), "from Tarnivel", "from tarnivel"); },
     {},
     1,
     "error",
     "column 37: letter case differs ('t' for 'T')"},
    {"IdentityTrailingSpace",
     [] { return Replace(CleanFile(), "Tarnivel\r\n", "Tarnivel \r\n"); },
     {},
     1,
     "error",
     "column 45: \" \" follows the identity line"},
    {"HeaderPast1024Bytes",
     [] {
       // The CR comes after 46 bytes of identity line, 7 of "Testish" and 1000 blanks, at byte
       // 1053 counted from 0 and so past the limit of 1,024.
       return Replace(CleanFile(), "Testish\r\n", "Testish" + std::string(1000, ' ') + "\r\n");
     },
     {},
     2,
     "error",
     "does not end within the first 1,024 bytes (its CR LF is at byte 1053)"},
    {"NoLineEndAfterLanguage",
     [] { return std::string(kIdentity) + "\r\nTestish"; },
     {},
     2,
     "error",
     "the language line is not followed by CR LF"},
    {"OtherLanguage",
     CleanFile,
     {"--lang", "Russian"},
     2,
     "error",
     "the language line \"Testish\" does not name \"Russian\""},
    {"NulByte",
     [] { return Replace(CleanFile(), "1060=", std::string(1, '\0') + "1060="); },
     {},
     14,
     "warning",
     "a NUL byte (at byte 187) ends the text for the plug-in: 7 entries after it"},
    {"NulHidesAnEntry",
     [] { return Replace(CleanFile(), "1060=", std::string(1, '\0') + "1060="); },
     {},
     0,
     "warning",
     "no entry for 1063 (Go-to dialog: the group box): it stays in English (its "
     "entry on line 17 lies behind the NUL byte)"},
    {"UnknownIdentifier",
     [] { return CleanFile() + "1099=x\r\n"; },
     {},
     21,
     "warning",
     "the plug-in never asks for 1099"},
    {"MissingEntry",
     [] { return Replace(CleanFile(), "1063=T1063\r\n", ""); },
     {},
     0,
     "warning",
     "no entry for 1063 (Go-to dialog: the group box): it stays in English"},
    {"Duplicate",
     [] { return Replace(CleanFile(), "1021=", "1020=Again\r\n1021="); },
     {},
     7,
     "warning",
     "a second entry for 1020: the first, on line 6, wins"},
    {"EmptyEntry",
     [] { return Replace(CleanFile(), "1025=T1025", "1025="); },
     {},
     11,
     "warning",
     "the entry for 1025 is empty: the built-in text is used"},
    {"TooLong",
     [] { return Replace(CleanFile(), "1026=T1026", "1026=" + std::string(1100, 'w')); },
     {},
     12,
     "warning",
     "the text of 1026 has 1100 characters and is cut to 1023"},
    {"BlankBeforeEquals",
     [] { return Replace(CleanFile(), "1021=", "1021 ="); },
     {},
     7,
     "warning",
     "looks like an entry for 1021 but the plug-in never finds it: no blank may stand"},
    {"LeadingZero",
     [] { return Replace(CleanFile(), "1021=", "01021="); },
     {},
     7,
     "warning",
     "the identifier has a leading zero"},
    {"LfAloneInsideEntries",
     [] { return Replace(CleanFile(), "T1022\r\n", "T1022\n"); },
     {},
     8,
     "warning",
     "this line ends with LF alone (no CR): the next line is not seen as an entry"},
    {"LanguageLineLikeAnEntry",
     [] { return Replace(CleanFile(), "Testish\r\n", "1011=Testish\r\n"); },
     {},
     2,
     "warning",
     "the language line begins like an entry: the plug-in takes it as the text of 1011"},
    {"LabelTooWide",
     [] { return Replace(CleanFile(), "1025=T1025", "1025=" + std::string(60, 'W')); },
     {"--plugin", "@plugin"},
     11,
     "warning",
     "does not fit: it needs"},
    {"LineBreakInAButton",
     [] { return Replace(CleanFile(), "1064=T1064", "1064=Go\\r\\nthere"); },
     {"--plugin", "@plugin"},
     18,
     "warning",
     "1064 has a line break, which the radio button 101 of the Go-to dialog cannot show"},
};

class LanguageCheckTest : public testing::TestWithParam<BadFile> {};

TEST_P(LanguageCheckTest, ExplainsTheFault) {
  const BadFile& bad = GetParam();
  ScratchDirectory scratch;
  std::string path = scratch.Write("t.lng", bad.bytes());
  std::vector<std::string> arguments = {"lng-check", path};
  for (const std::string& option : bad.options) {
    // The tests' directory is not known to the table, so the plug-in's path is filled in here;
    // other options pass unchanged.
    arguments.push_back(option == "@plugin" ? BesideTests("mtffconv.dll") : option);
  }
  WorkbenchRun run = RunWorkbench(arguments);
  // Warnings lead to exit code 1 just as errors do.
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  // A finding on a line starts like "t.lng:14: warning: " behind the directory, one about the
  // whole file like "t.lng: warning: ". As the whole prefix is compared, neither form can pass for
  // the other.
  std::string where = bad.line > 0 ? path + ":" + std::to_string(bad.line) : path;
  std::string expected = where + ": " + bad.severity + ": ";
  bool found = false;
  size_t begin = 0;
  for (size_t end = run.out.find('\n'); end != std::string::npos; end = run.out.find('\n', begin)) {
    std::string line = run.out.substr(begin, end - begin);
    // Prefix and message must be on the same output line. Other findings may surround it, since
    // one fault can cause several, as the NUL byte does.
    found = found || (line.compare(0, expected.size(), expected) == 0 &&
                      line.find(bad.message) != std::string::npos);
    begin = end + 1;
  }
  EXPECT_TRUE(found) << "expected " << expected << "..." << bad.message << "\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Workbench, LanguageCheckTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& p) {
                           return std::string(p.param.name);
                         });

// The language is asked for as "testish" while the file says "Testish": case does not count in the
// language name, though it does in the identity line.
TEST(WorkbenchLanguageCheck, CleanFileHasNothingToSay) {
  ScratchDirectory scratch;
  std::string path = scratch.Write("t.lng", CleanFile());
  WorkbenchRun run = RunWorkbench(
      {"lng-check", path, "--lang", "testish", "--plugin", BesideTests("mtffconv.dll")});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_NE(run.out.find(path + ": 13 labels measured in the dialogs' font"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(path + ": used for \"testish\""), std::string::npos) << run.out;
}

// The directory search: the first file that serves the language wins. Wine yields names sorted
// case-insensitively, so a.lng comes before b.lng; Windows promises no order.
TEST(WorkbenchLanguageCheck, DirectoryNamesTheFileThatWins) {
  ScratchDirectory scratch;
  scratch.Write("a.lng", CleanFile());
  // The full path is kept because the warning starts with it, while the winning file appears by
  // its bare name.
  std::string second = scratch.Write("b.lng", CleanFile());
  scratch.Write("c.lng", Replace(CleanFile(), "Testish", "Otherish"));
  WorkbenchRun run = RunWorkbench({"lng-check", scratch.path(), "--lang", "Testish"});
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_NE(run.out.find(second + ": warning: also serves \"Testish\", but a.lng comes first"),
            std::string::npos)
      << run.out;
  // The error belongs to c.lng, whose language line does not name "Testish"; the warning is the
  // one for b.lng.
  EXPECT_NE(run.out.find("3 files checked: 1 error, 1 warning"), std::string::npos) << run.out;

  // With no file for the language, the finding is about the directory itself, so it starts with
  // the directory's path.
  WorkbenchRun none = RunWorkbench({"lng-check", scratch.path(), "--lang", "Klingon"});
  EXPECT_NE(none.out.find(scratch.path() + ": error: no file serves \"Klingon\""),
            std::string::npos)
      << none.out;
}

}  // namespace
