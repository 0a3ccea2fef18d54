// lng-check on a table of bad language files: each must be explained on the right line.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "base/text_variants.h"
#include "kit/contract/language_header.h"
#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

const std::string kIdentity = CONVERTER_IDENTITY_LINE;

// Every text the plug-in asks for, as its tables give them, in ascending order.
const std::vector<int> kIds = [] {
  std::set<int> asked = AskedTextIds();
  return std::vector<int>(asked.begin(), asked.end());
}();

// A complete, clean file: the identity line, "Testish", then one entry per line from line 3 on,
// in ascending order (for the template 1011 on line 3, 1020 on line 6, 1060 on line 14).
std::string CleanFile() {
  std::string file = kIdentity + "\r\nTestish\r\n";
  for (int id : kIds) file += std::to_string(id) + "=T" + std::to_string(id) + "\r\n";
  return file;
}

// The line of the clean file that holds the entry for `id`; the line behind the last one for an
// identifier it has not.
int LineOf(int id) {
  size_t at = 0;
  while (at < kIds.size() && kIds[at] != id) ++at;
  return static_cast<int>(at) + 3;
}

// The labels that lng-check measures in a clean file: every control text of every dialog.
int LabelCount() {
  int labels = 0;
  for (const DialogUnderTest& kind : AllDialogs())
    labels += static_cast<int>(kind.texts.size()) - 1;
  return labels;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The place of the identity line's last letter, and the line with that letter in the other case;
// npos and the line as it is when it holds no letter.
size_t LastLetter() {
  return kIdentity.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}
std::string IdentityInOtherCase() {
  std::string changed = kIdentity;
  if (LastLetter() != std::string::npos) {
    changed[LastLetter()] = SwapLetterCase(std::string(1, changed[LastLetter()]))[0];
  }
  return changed;
}

// The language line padded so that its CR LF lies just past the header's bytes.
const size_t kPaddedLanguageEnd = kLanguageHeaderBytes + 5;
std::string PaddedLanguage() {
  return "Testish" + std::string(kPaddedLanguageEnd - kIdentity.size() - 2 - 7, ' ') + "\r\n";
}

// ASCII text as UTF-16, little-endian, as an editor saves it.
std::string Utf16(const std::string& text) {
  std::string wide;
  for (char c : text) wide += std::string(1, c) + '\0';
  return wide;
}

struct BadFile {
  const char* name;
  std::function<std::string()> bytes;
  std::vector<std::string> options;
  std::function<int()> line;  // 0: about the file as a whole
  const char* severity;
  std::function<std::string()> message;
};

std::function<std::string()> Says(const char* message) {
  return [message] { return std::string(message); };
}

const BadFile kBadFiles[] = {
    {"ByteOrderMark",
     [] { return "\xEF\xBB\xBF" + CleanFile(); },
     {},
     [] { return 1; },
     "error",
     Says("UTF-8 byte-order mark")},
    {"Utf16WithMark",
     [] { return "\xFF\xFE" + Utf16(CleanFile()); },
     {},
     [] { return 1; },
     "error",
     Says("the file is UTF-16 text (it begins with a UTF-16 byte-order mark)")},
    {"Utf16WithoutMark",
     [] { return Utf16(CleanFile()); },
     {},
     [] { return 1; },
     "error",
     Says("the file is UTF-16 text (every other byte is NUL)")},
    {"CrAlone",
     [] { return ReplaceAll(CleanFile(), "\r\n", "\r"); },
     {},
     [] { return 1; },
     "error",
     Says("the lines end with CR alone")},
    {"LfAlone",
     [] { return ReplaceAll(CleanFile(), "\r\n", "\n"); },
     {},
     [] { return 1; },
     "error",
     Says("lines end with LF alone")},
    {"IdentityCase",
     [] { return Replace(CleanFile(), kIdentity, IdentityInOtherCase()); },
     {},
     [] { return 1; },
     "error",
     [] {
       char changed = IdentityInOtherCase()[LastLetter()];
       return "column " + std::to_string(LastLetter() + 1) + ": letter case differs ('" + changed +
              "' for '" + kIdentity[LastLetter()] + "')";
     }},
    {"IdentityTrailingSpace",
     [] { return Replace(CleanFile(), kIdentity + "\r\n", kIdentity + " \r\n"); },
     {},
     [] { return 1; },
     "error",
     [] {
       return "column " + std::to_string(kIdentity.size() + 1) +
              ": \" \" follows the identity line";
     }},
    {"HeaderPastItsBytes",
     [] { return Replace(CleanFile(), "Testish\r\n", PaddedLanguage()); },
     {},
     [] { return 2; },
     "error",
     [] {
       return "does not end within the first 1,024 bytes (its CR LF is at byte " +
              std::to_string(kPaddedLanguageEnd) + ")";
     }},
    {"NoLineEndAfterLanguage",
     [] { return std::string(kIdentity) + "\r\nTestish"; },
     {},
     [] { return 2; },
     "error",
     Says("the language line is not followed by CR LF")},
    {"NulByte",
     [] { return Replace(CleanFile(), "1060=", std::string(1, '\0') + "1060="); },
     {},
     [] { return LineOf(1060); },
     "warning",
     [] {
       return "a NUL byte (at byte " + std::to_string(CleanFile().find("1060=")) +
              ") ends the text for the plug-in: " + std::to_string(LineOf(0) - LineOf(1060)) +
              " entries after it";
     }},
    {"NulHidesAnEntry",
     [] { return Replace(CleanFile(), "1060=", std::string(1, '\0') + "1060="); },
     {},
     [] { return 0; },
     "warning",
     [] {
       return "no entry for 1063 (dialog of command 52: the group box 1101 \"Goto position\"): it "
              "stays in English (its entry on line " +
              std::to_string(LineOf(1063)) + " lies behind the NUL byte)";
     }},
    {"UnknownIdentifier",
     [] { return CleanFile() + "1099=x\r\n"; },
     {},
     [] { return LineOf(0); },
     "warning",
     Says("the plug-in never asks for 1099")},
    {"MissingEntry",
     [] { return Replace(CleanFile(), "1063=T1063\r\n", ""); },
     {},
     [] { return 0; },
     "warning",
     Says("no entry for 1063 (dialog of command 52: the group box 1101 \"Goto position\"): it "
          "stays in English")},
    {"Duplicate",
     [] { return Replace(CleanFile(), "1021=", "1020=Again\r\n1021="); },
     {},
     [] { return LineOf(1021); },
     "warning",
     Says("a second entry for 1020: the first, on line 6, wins")},
    {"EmptyEntry",
     [] { return Replace(CleanFile(), "1025=T1025", "1025="); },
     {},
     [] { return LineOf(1025); },
     "warning",
     Says("the entry for 1025 is empty: the built-in text is used")},
    {"TooLong",
     [] { return Replace(CleanFile(), "1026=T1026", "1026=" + std::string(1100, 'w')); },
     {},
     [] { return LineOf(1026); },
     "warning",
     Says("the text of 1026 has 1100 characters and is cut to 1023")},
    {"TooLongWithLineBreaks",
     [] {
       std::string breaks;
       for (int i = 0; i < 300; ++i) breaks += "\\r\\n";
       return Replace(CleanFile(), "1026=T1026", "1026=" + breaks + std::string(100, 'w'));
     },
     {},
     [] { return LineOf(1026); },
     "warning",
     [] {
       return "the text of 1026 has " + std::to_string(300 * 4 + 100) +
              " characters as the plug-in counts them (each \\r\\n four)";
     }},
    {"BlankBeforeEquals",
     [] { return Replace(CleanFile(), "1021=", "1021 ="); },
     {},
     [] { return LineOf(1021); },
     "warning",
     Says("looks like an entry for 1021 but the plug-in never finds it: no blank may stand")},
    {"LeadingZero",
     [] { return Replace(CleanFile(), "1021=", "01021="); },
     {},
     [] { return LineOf(1021); },
     "warning",
     Says("the identifier has a leading zero")},
    {"LfAloneInsideEntries",
     [] { return Replace(CleanFile(), "T1022\r\n", "T1022\n"); },
     {},
     [] { return LineOf(1022); },
     "warning",
     Says("this line ends with LF alone (no CR): the next line is not seen as an entry")},
    // A CR alone is a line end to an editor and none to the plug-in, wherever it stands: in an
    // entry, in a comment, in the header.
    {"CrAloneInsideEntries",
     [] { return Replace(CleanFile(), "T1022\r\n", "T1022\r"); },
     {},
     [] { return LineOf(1022); },
     "warning",
     Says("this line ends with CR alone (no LF): the next line is not seen as an entry")},
    {"CrAloneInAComment",
     [] { return Replace(CleanFile(), "1021=", "; English: x\r1021="); },
     {},
     [] { return LineOf(1021); },
     "warning",
     Says("this line ends with CR alone (no LF): the next line is not seen as an entry")},
    {"CrAloneInTheHeader",
     [] { return Replace(CleanFile(), kIdentity + "\r\n", kIdentity + "\r"); },
     {},
     [] { return 1; },
     "error",
     Says("this header line ends with CR alone (no LF); it needs CR LF")},
    {"LanguageLineLikeAnEntry",
     [] { return Replace(CleanFile(), "Testish\r\n", "1011=Testish\r\n"); },
     {},
     [] { return 2; },
     "warning",
     Says("the language line begins like an entry: the plug-in takes it as the text of 1011")},
    {"LabelTooWide",
     [] { return Replace(CleanFile(), "1025=T1025", "1025=" + std::string(60, 'W')); },
     {},
     [] { return LineOf(1025); },
     "warning",
     Says("does not fit: it needs")},
    {"StaleRecord",
     [] { return Replace(CleanFile(), "1025=T1025", "; English: Example of a box\r\n1025=T1025"); },
     {},
     [] { return LineOf(1025) + 1; },
     "warning",
     Says("stale: the entry for 1025 translates \"Example of a box\", but the plug-in's English "
          "text is now \"Example of CheckBox\"")},
    {"StaleRecordAmongComments",
     [] {
       return Replace(CleanFile(), "1012=T1012",
                      "; the description\r\n; English: Old\\r\\ntext\r\n; more\r\n1012=T1012");
     },
     {},
     [] { return LineOf(1012) + 3; },
     "warning",
     Says("stale: the entry for 1012 translates \"Old\\\\r\\\\ntext\", but the plug-in's English "
          "text is now")},
    {"UnverifiedWhenAsked",
     [] { return CleanFile() + "; a comment, which the plug-in passes over\r\n"; },
     {"--unverified"},
     [] { return LineOf(1011); },
     "warning",
     Says("the entry for 1011 records no English text")},
    {"LineBreakInAButton",
     [] { return Replace(CleanFile(), "1064=T1064", "1064=Go\\r\\nthere"); },
     {},
     [] { return LineOf(1064); },
     "warning",
     Says("1064 has a line break, which the radio button 101 of the dialog of command 52 cannot "
          "show")},
};

class LanguageCheckTest : public testing::TestWithParam<BadFile> {};

TEST_P(LanguageCheckTest, ExplainsTheFault) {
  const BadFile& bad = GetParam();
  // A fault built on the profile's texts that they cannot show, such as a letter case where the
  // identity line has no letter, leaves the file clean.
  if (bad.bytes() == CleanFile()) GTEST_SKIP() << "the profile's texts give no such file";
  ScratchDirectory scratch;
  std::string path = scratch.Write("t.lng", bad.bytes());
  std::vector<std::string> arguments = {"lng-check", BesideTests(CONVERTER_DLL_NAME), path};
  arguments.insert(arguments.end(), bad.options.begin(), bad.options.end());
  WorkbenchRun run = RunWorkbench(arguments);
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  std::string where = bad.line() > 0 ? path + ":" + std::to_string(bad.line()) : path;
  std::string expected = where + ": " + bad.severity + ": ";
  bool found = false;
  size_t begin = 0;
  for (size_t end = run.out.find('\n'); end != std::string::npos; end = run.out.find('\n', begin)) {
    std::string line = run.out.substr(begin, end - begin);
    found = found || (line.compare(0, expected.size(), expected) == 0 &&
                      line.find(bad.message()) != std::string::npos);
    begin = end + 1;
  }
  EXPECT_TRUE(found) << "expected " << expected << "..." << bad.message() << "\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Workbench, LanguageCheckTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& p) {
                           return std::string(p.param.name);
                         });

TEST(WorkbenchLanguageCheck, CleanFileHasNothingToSay) {
  ScratchDirectory scratch;
  std::string path = scratch.Write("t.lng", CleanFile());
  WorkbenchRun run =
      RunWorkbench({"lng-check", BesideTests(CONVERTER_DLL_NAME), path, "--lang", "testish"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_NE(run.out.find(path + ": " + std::to_string(LabelCount()) +
                         " labels measured in the dialogs' font"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(path + ": used for \"testish\""), std::string::npos) << run.out;
}

// The directory search: the first file that serves the language wins. Wine yields names sorted
// case-insensitively, so a.lng comes before b.lng; Windows promises no order.
TEST(WorkbenchLanguageCheck, DirectoryNamesTheFileThatWins) {
  ScratchDirectory scratch;
  scratch.Write("a.lng", CleanFile());
  std::string second = scratch.Write("b.lng", CleanFile());
  scratch.Write("c.lng", Replace(CleanFile(), "Testish", "Otherish"));
  WorkbenchRun run = RunWorkbench(
      {"lng-check", BesideTests(CONVERTER_DLL_NAME), scratch.path(), "--lang", "Testish"});
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_NE(run.out.find(second + ": warning: also serves \"Testish\", but a.lng comes first"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(scratch.path() +
                         "\\c.lng:2: note: the file serves \"Otherish\", not \"Testish\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("3 files checked: 0 errors, 1 warning"), std::string::npos) << run.out;

  WorkbenchRun none = RunWorkbench(
      {"lng-check", BesideTests(CONVERTER_DLL_NAME), scratch.path(), "--lang", "Klingon"});
  EXPECT_NE(none.out.find(scratch.path() + ": error: no file serves \"Klingon\""),
            std::string::npos)
      << none.out;
}

// The file the plug-in really takes is "used", in the plug-in's own order: a first file too big for
// lng-check to read is still the one the plug-in loads.
TEST(WorkbenchLanguageCheck, UsedIsTheFileThePluginTakes) {
  ScratchDirectory scratch;
  const std::string big = scratch.Path("a.lng");
  HANDLE file =
      CreateFileA(big.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string header = CleanFile();
  DWORD written = 0;
  WriteFile(file, header.data(), static_cast<DWORD>(header.size()), &written, NULL);
  LARGE_INTEGER size;
  size.QuadPart = 100LL << 20;
  SetFilePointerEx(file, size, NULL, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  const std::string second = scratch.Write("b.lng", CleanFile());
  WorkbenchRun run = RunWorkbench(
      {"lng-check", BesideTests(CONVERTER_DLL_NAME), scratch.path(), "--lang", "Testish"});
  DeleteFileA(big.c_str());
  EXPECT_TRUE(Has(run.out, big + ": used for \"Testish\"")) << run.out;
  EXPECT_TRUE(Has(run.out, second + ": warning: also serves \"Testish\", but a.lng comes first"))
      << run.out;
  EXPECT_FALSE(Has(run.out, second + ": used for")) << run.out;
}

// What lng-template writes, lng-check takes as it is: no line end that it would fault, even for
// texts and controls that hold a CR or an LF alone.
TEST(WorkbenchLanguageCheck, NeverFaultsALineOfAFileTheTemplateWrote) {
  ScratchDirectory scratch;
  for (const char* plugin : {CONVERTER_DLL_NAME, "hostile_texts.dll", "other_plugin.dll"}) {
    const std::string path = scratch.Path(std::string(plugin) + ".lng");
    RunWorkbench({"lng-template", BesideTests(plugin), "Testish", "--out", path});
    WorkbenchRun run = RunWorkbench({"lng-check", BesideTests(plugin), path, "--lang", "Testish"});
    EXPECT_FALSE(Has(run.out, "ends with")) << plugin << "\n" << run.out;
    EXPECT_FALSE(Has(run.out, "stale")) << plugin << "\n" << run.out;
    EXPECT_FALSE(Has(run.out, ": error: ")) << plugin << "\n" << run.out;
  }
}

// A file for another language is worth a note, and no error.
TEST(WorkbenchLanguageCheck, AFileForAnotherLanguageIsANote) {
  ScratchDirectory scratch;
  std::string path = scratch.Write("t.lng", CleanFile());
  WorkbenchRun run =
      RunWorkbench({"lng-check", BesideTests(CONVERTER_DLL_NAME), path, "--lang", "Russian"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_NE(run.out.find(path + ":2: note: the file serves \"Testish\", not \"Russian\""),
            std::string::npos)
      << run.out;
}

// The title of a DLL, which is the identity line of its language files.
std::string TitleOf(const char* dll) {
  HMODULE module = LoadLibraryExA(BesideTests(dll).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  char title[kLanguageHeaderBytes] = "";
  LoadStringA(module, IDS_PLUGIN_TITLE, title, sizeof title);
  FreeLibrary(module);
  return title;
}

// The identity line comes from the plug-in asked, or from --identity.
TEST(WorkbenchLanguageCheck, TheIdentityLineIsThePlugins) {
  const char* other = "broken_other_identity.dll";
  ASSERT_NE(TitleOf(other), "");
  ASSERT_NE(TitleOf(other), kIdentity);
  ScratchDirectory scratch;
  std::string path = scratch.Write("t.lng", CleanFile());
  WorkbenchRun run = RunWorkbench({"lng-check", BesideTests(other), path});
  EXPECT_NE(run.out.find(path + ":1: error: the identity line is not \"" + TitleOf(other) + "\""),
            std::string::npos)
      << run.out;
  WorkbenchRun given =
      RunWorkbench({"lng-check", BesideTests(other), path, "--identity", kIdentity});
  EXPECT_EQ(given.out.find("the identity line is not"), std::string::npos) << given.out;
  EXPECT_NE(given.out.find(path + ": serves the language \"Testish\""), std::string::npos)
      << given.out;

  WorkbenchRun made = RunWorkbench({"lng-template", BesideTests(other), "Klingon"});
  EXPECT_EQ(made.exit_code, 0u) << made.err;
  EXPECT_EQ(made.out.find(TitleOf(other) + "\r\nKlingon\r\n"), 0u) << made.out;
  WorkbenchRun renamed =
      RunWorkbench({"lng-template", BesideTests(other), "Klingon", "--identity", "Renamed"});
  EXPECT_EQ(renamed.out.find("Renamed\r\nKlingon\r\n"), 0u) << renamed.out;
}

}  // namespace
