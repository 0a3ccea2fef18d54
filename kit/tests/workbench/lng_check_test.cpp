// lng-check on a table of bad language files, each explained on the right line, and on files
// translated in part, whose entries not translated yet are counted and named, never faulted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "base/text_variants.h"
#include "kit/contract/language_header.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "kit/workbench/language_sources.h"
#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/dialog_support.h"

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
     "not translated",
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

// The plug-in's English text of `id` as an entry writes it, from the DLL's string table.
std::string EnglishOf(int id) {
  HMODULE module =
      LoadLibraryExA(BesideTests(CONVERTER_DLL_NAME).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  std::string text = ReplaceAll(StringTableText(module, id), "\r\n", "\\r\\n");
  FreeLibrary(module);
  return text;
}

// A file of the plug-in's own texts: the identity line, "Testish", and an entry for each of
// `ids` with its record; `text` gives the entry's text, `above` the comment lines above it.
std::string FileOf(const std::vector<int>& ids, const std::function<std::string(int)>& text,
                   const std::function<std::string(int)>& above) {
  std::string file = kIdentity + "\r\nTestish\r\n";
  for (int id : ids) {
    file += above(id) + "; English: " + EnglishOf(id) + "\r\n" + std::to_string(id) + "=" +
            text(id) + "\r\n";
  }
  return file;
}

std::string Translated(int id) { return "T" + std::to_string(id); }
std::string NoComment(int) { return ""; }

// The first half of the texts, which the half-translated file leaves in English.
bool InFirstHalf(int id) {
  return std::find(kIds.begin(), kIds.end(), id) - kIds.begin() <
         static_cast<long>(kIds.size() / 2);
}

// How far a file translates the plug-in's texts: the entries it does not translate yet, each
// named, and the count. None of it is a fault: lng-check passes every one of these files.
struct Progress {
  const char* name;
  std::function<std::string()> bytes;
  std::function<bool(int)> untranslated;  // which of the texts it does not translate yet
  const char* says;                       // what lng-check says of each of them
};

const Progress kProgress[] = {
    {"FullyTranslated", [] { return FileOf(kIds, Translated, NoComment); },
     [](int) { return false; }, ""},
    {"HalfTranslated",
     [] {
       return FileOf(
           kIds, [](int id) { return InFirstHalf(id) ? EnglishOf(id) : Translated(id); },
           NoComment);
     },
     InFirstHalf, "is the plug-in's English text"},
    {"AllMarkedTranslate",
     [] {
       return FileOf(kIds, Translated, [](int) { return std::string("; TRANSLATE: soon\r\n"); });
     },
     [](int) { return true; }, "is marked \"; TRANSLATE:\""},
    {"OneEntryMissing", [] { return Replace(CleanFile(), "1063=T1063\r\n", ""); },
     [](int id) { return id == 1063; },
     "no entry for 1063 (dialog of command 52: the group box 1101 \"Goto position\"): it stays in "
     "English"},
    {"AllEqualToEnglish", [] { return FileOf(kIds, EnglishOf, NoComment); },
     [](int) { return true; }, "is the plug-in's English text"},
    // A text that is the same in the language says so, and counts as translated.
    {"SameAsEnglishSaysSo",
     [] {
       return FileOf(kIds, EnglishOf, [](int id) {
         return std::string(id == kIds.back() ? "; Same as English: the word is ours too\r\n" : "");
       });
     },
     [](int id) { return id != kIds.back(); }, "is the plug-in's English text"},
};

class TranslationProgressTest : public testing::TestWithParam<Progress> {};

TEST_P(TranslationProgressTest, CountsWhatIsNotTranslatedYetAndPasses) {
  const Progress& p = GetParam();
  ScratchDirectory scratch;
  const std::string path = scratch.Write("t.lng", p.bytes());
  WorkbenchRun run = RunWorkbench({"lng-check", BesideTests(CONVERTER_DLL_NAME), path});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "1 file checked: 0 errors, 0 warnings\n")) << run.out;
  int waiting = 0;
  for (int id : kIds) {
    if (!p.untranslated(id)) continue;
    ++waiting;
    // On the entry's own line, or about the file where it has none.
    const std::string entry = ": not translated: the entry for " + std::to_string(id) + " ";
    const std::string none = path + ": not translated: no entry for " + std::to_string(id) + " ";
    EXPECT_TRUE(Has(run.out, entry) || Has(run.out, none)) << id << "\n" << run.out;
  }
  // Every line of that kind is one of them, and says why.
  int lines = 0;
  for (size_t at = run.out.find(": not translated: "); at != std::string::npos;
       at = run.out.find(": not translated: ", at + 1)) {
    ++lines;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_TRUE(Has(line, p.says)) << p.says << "\n" << line;
  }
  EXPECT_EQ(lines, waiting) << run.out;
  const int all = static_cast<int>(kIds.size());
  std::string count = path + ": Testish: " + std::to_string(all - waiting) + " of " +
                      std::to_string(all) + " entries translated";
  count += waiting > 0 ? "; " + std::to_string(waiting) + " not yet\n" : "\n";
  EXPECT_TRUE(Has(run.out, count)) << count << "\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Workbench, TranslationProgressTest, testing::ValuesIn(kProgress),
                         [](const testing::TestParamInfo<Progress>& p) {
                           return std::string(p.param.name);
                         });

// What lng-template writes, lng-check counts as it says: every entry, none translated yet, and
// nothing out of order.
TEST(WorkbenchLanguageCheck, CountsAFileOfTheTemplateAsTheTemplateSays) {
  ScratchDirectory scratch;
  for (const char* plugin : {CONVERTER_DLL_NAME, "other_plugin.dll"}) {
    const std::string path = scratch.Path(std::string(plugin) + ".lng");
    WorkbenchRun made =
        RunWorkbench({"lng-template", BesideTests(plugin), "Testish", "--out", path});
    EXPECT_EQ(made.exit_code, 0u) << plugin << "\n" << made.out << made.err;
    const size_t said = made.out.find("(0 of ");
    ASSERT_NE(said, std::string::npos) << made.out;
    const std::string count = made.out.substr(said + 1, made.out.find(')', said) - said - 1);
    WorkbenchRun run = RunWorkbench({"lng-check", BesideTests(plugin), path});
    EXPECT_EQ(run.exit_code, 0u) << plugin << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, path + ": Testish: " + count + "\n")) << count << "\n" << run.out;
  }
  EXPECT_TRUE(
      Has(ReadFileBytes(scratch.Path(std::string(CONVERTER_DLL_NAME) + ".lng")),
          "\r\n; TRANSLATE: the plug-in's English text\r\n; English: " + EnglishOf(IDS_CANCEL) +
              "\r\n" + std::to_string(IDS_CANCEL) + "=" + EnglishOf(IDS_CANCEL) + "\r\n"));
}

// The rule for a text equal to the plug-in's English one, entry by entry: it waits for its
// translator unless there is nothing to translate in it (no letter), it is one of the plug-in's
// names, or the file says it is the same in the language; a mark always waits.
struct SameText {
  const char* name;
  const char* english;  // as an entry writes it
  const char* text;     // as the plug-in stores it
  const char* above;    // the comment lines above the entry
  bool translated;
};

const SameText kSameTexts[] = {
    {"ATranslation", "Cancel", "Abbrechen", "", true},
    {"AWordOfEnglish", "Cancel", "Cancel", "", false},
    {"ANumber", "1.3", "1.3", "", true},
    {"SignsOnly", "...", "...", "", true},
    {"ThePluginsName", "Qxz reader", "Qxz reader", "", true},
    {"LettersBeyondAscii",
     "\xDC"
     "ber",
     "\xDC"
     "ber",
     "", false},
    {"SaidToBeTheSame", "OK", "OK", "; Same as English\r\n", true},
    {"SaidAmongOtherComments", "OK", "OK", "; Same as English\r\n; English: OK\r\n", true},
    {"MarkedThoughTranslated", "Cancel", "Abbrechen", "; TRANSLATE: again\r\n", false},
    {"MarkedAndSaidTheSame", "OK", "OK", "; TRANSLATE: x\r\n; Same as English\r\n", false},
    {"ALineBreakAsTheEnglishWritesIt", "One\\r\\ntwo", "One\r\ntwo", "", false},
    // A mark or a word above another entry is that entry's.
    {"AMarkAboveTheEntryBefore", "Cancel", "Abbrechen", "; TRANSLATE: x\r\n1011=Titel\r\n", true},
};

TEST(WorkbenchLanguageCheck, TellsATextLeftInEnglishFromOneMeantSo) {
  for (const SameText& c : kSameTexts) {
    SCOPED_TRACE(c.name);
    const std::string above = c.above;
    const std::string bytes = kIdentity + "\r\nTestish\r\n" + above + "1020=" + c.english + "\r\n";
    LanguageFileReport report;
    report.header_ok = true;
    int line = 3;
    for (char ch : above) line += ch == '\n' ? 1 : 0;
    report.entries.push_back({1020, line, c.text});
    TranslationCount count;
    std::vector<Finding> findings =
        CheckTranslated(bytes, report, {{1020, c.english}}, {"Qxz reader"}, 2, &count);
    EXPECT_EQ(count.entries, 2);
    EXPECT_EQ(count.translated, c.translated ? 1 : 0);
    ASSERT_EQ(findings.size(), c.translated ? 0u : 1u);
    if (!c.translated) {
      EXPECT_EQ(findings[0].line, line);
      EXPECT_EQ(findings[0].severity, kUntranslated);
    }
  }
}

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
