// The main verbs on the real plug-in, headless under Wine: what each prints and how it exits.
#include <gtest/gtest.h>

#include "convert/format_examples.h"
#include "kit/contract/descriptor.h"
#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "options/option_table.h"
#include "profile.h"
#include "tests/blackbox/dialog_support.h"
#include "ui/command_table.h"

namespace {

// Drives the workbench through RunWorkbench, with the converter or a purposely broken plug-in
// standing beside the tests, and compares the exit code and pieces of the output with what is
// expected. The converter's expectations come largely from its own constants and example lists, so
// a change there moves input and expectation together. Documents, translations and results live in
// a ScratchDirectory of the test that needs them. The hostile cases are rows of one table, which a
// single parameterized test turns into command lines. Expected pieces include the column spacing,
// so a change of layout in the workbench breaks them too.
const FormatExample kExample = FormatExamples().front();
// Must stand below kExample: objects of one file are initialized in the order they are written,
// and above it this would copy from a string not yet built.
const std::string kDocument = kExample.document;
const char kIdentity[] = CONVERTER_IDENTITY_LINE;

std::string Plugin() { return BesideTests(CONVERTER_DLL_NAME); }

// A small translation: the menu and the Go-to dialog's caption and Cancel button.
std::string Translation(const char* language) {
  return std::string(kIdentity) + "\r\n" + language +
         "\r\n1060=Menu of the test\r\n1062=Go somewhere\r\n1027=Never mind\r\n";
}

TEST(WorkbenchVerbs, InfoDecodesTheDescriptor) {
  WorkbenchRun run = RunWorkbench({"info", Plugin()});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  // The fixed words and the option type are spelled out here; the names, counts and captions come
  // from the converter. The options piece runs across a line break, so a line beginning with E
  // must follow directly on the count.
  for (const std::string& line :
       {"size " + std::to_string(kDescriptorSize),
        std::string("name          \"") + CONVERTER_DESCRIPTOR_NAME + "\"",
        std::string(
            "fixed_8 10 fixed_16 1 fixed_28 -2 fixed_36 0 fixed_40 -1 fixed_44 0 fixed_52 1"),
        "options       " + std::to_string(kOptionCount) + "\n  E ", std::string("COMBS"),
        std::string("file mask     \"") + CONVERTER_FILE_MASK + "\"",
        "menu          " + std::to_string(kMenuId) + " \"" + CONVERTER_MENU + "\"",
        "command " + std::to_string(kAboutCommandId) + "    \"" + CONVERTER_ABOUT_COMMAND + "\"",
        "command " + std::to_string(kGoToCommandId) + "    \"" + CONVERTER_GOTO_COMMAND + "\"",
        std::string("out of order: nothing")}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
}

TEST(WorkbenchVerbs, ProbeAndConvertADocument) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("document.doc", kDocument);
  WorkbenchRun probe = RunWorkbench({"probe", Plugin(), document});
  // The plug-in's answer is printed as the result and not passed on as the exit code, which is why
  // -2 and exit 0 go together.
  EXPECT_EQ(probe.exit_code, 0u);
  EXPECT_TRUE(Has(probe.out, "result        -2")) << probe.out;

  // The example's text holds for the example's own tab width, so the verb has to be given that
  // width.
  WorkbenchRun run = RunWorkbench(
      {"convert", Plugin(), document, "--tab-width", std::to_string(kExample.tab_width)});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  // The converter's block holds the text and as many bytes more as the body starts from the
  // document's start.
  const std::string length = std::to_string(kExample.text.size());
  // For example, a text of 100 bytes whose body starts at byte 20 needs a block of 120 bytes.
  const std::string block =
      "block         " + std::to_string(kExample.text.size() + BodyStart(kDocument)) + " bytes";
  // The same length is expected three times, because recoding in place leaves the number of bytes
  // as it was. The middle is half of it rounded down: 101 bytes give 50.
  for (const std::string& line :
       {std::string("result        0 (converted)"), "length        " + length, block,
        std::string("text code     1251 (from HostDetectCode)"),
        "HostRecode    " + length + " bytes, in place", "text_end      " + length,
        "text_middle   " + std::to_string(kExample.text.size() / 2),
        "text:\n" + kExample.text + "\n"}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
  WorkbenchRun not_mine =
      RunWorkbench({"convert", Plugin(), scratch.Write("x.txt", "plain text here")});
  EXPECT_TRUE(Has(not_mine.out, "result        1 (not this format)")) << not_mine.out;
}

// Declining a document is as much an answer that the reader knows as claiming one: neither is a
// finding. The format's probe examples hold both kinds.
TEST(WorkbenchVerbs, ProbeTellsEachAnswerAndExitsZero) {
  ScratchDirectory scratch;
  // Numbers the files, so that the examples get probe0.doc, probe1.doc and so on instead of
  // overwriting one another.
  int file = 0;
  for (const ProbeExample& example : ProbeExamples()) {
    SCOPED_TRACE(example.name);
    const std::string document =
        scratch.Write("probe" + std::to_string(file++) + ".doc", example.document);
    WorkbenchRun run = RunWorkbench({"probe", Plugin(), document});
    EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
    const std::string result = example.claimed ? std::to_string(kProbeClaimed) + " (claimed)"
                                               : std::to_string(kProbeDeclined) + " (declined)";
    // The line end belongs to the piece looked for, so nothing may follow the word in brackets.
    EXPECT_TRUE(Has(run.out, "result        " + result + "\n")) << run.out;
    // Compared as a whole, so a single note on standard error fails the example.
    EXPECT_EQ(run.err, "");
  }
}

TEST(WorkbenchVerbs, ConvertWritesNothingForADocumentNotConverted) {
  ScratchDirectory scratch;
  // Path hands out a name and notes it for deletion but creates nothing, so a file found there
  // later was made by the workbench.
  std::string out = scratch.Path("out.txt");
  WorkbenchRun run =
      RunWorkbench({"convert", Plugin(), scratch.Write("x.txt", "plain text here"), "--out", out});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_TRUE(Has(run.out, "text          none: nothing written")) << run.out;
  // The attributes are invalid when no such file exists. An output file created and left empty
  // would fail here, which the printed line alone would not show.
  EXPECT_EQ(GetFileAttributesA(out.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Texts that cannot be had are the plug-in's out of memory, not a crash of the workbench.
TEST(WorkbenchVerbs, ConvertATextTooLargeForTheReader) {
  const std::vector<FormatExample> oversized = OversizedExamples();
  // Leaves the test before front() is called, which is undefined on an empty vector.
  if (oversized.empty()) GTEST_SKIP() << "the format has no text too large for the reader";
  ScratchDirectory scratch;
  WorkbenchRun run =
      RunWorkbench({"convert", Plugin(), scratch.Write("document.doc", oversized.front().document),
                    "--tab-width", std::to_string(oversized.front().tab_width)});
  // Running out of memory is the plug-in's own answer, so it appears as a result and the verb
  // still exits with 0.
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_TRUE(Has(run.out, "result        2 (out of memory)")) << run.out;
}

TEST(WorkbenchVerbs, ConvertWritesTheTextToAFile) {
  ScratchDirectory scratch;
  std::string out = scratch.Path("out.txt");
  WorkbenchRun run = RunWorkbench({"convert", Plugin(), scratch.Write("document.doc", kDocument),
                                   "--tab-width", "1", "--out", out});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  // The reference is worked out for tab width 1, the width given to the verb; the two must change
  // together. Whole files are compared, so an added line end or a changed byte fails.
  EXPECT_EQ(ReadFileBytes(out), ReferenceText(kDocument, 1));
}

TEST(WorkbenchVerbs, TextsNameTheirSource) {
  WorkbenchRun builtin = RunWorkbench({"texts", Plugin()});
  EXPECT_EQ(builtin.exit_code, 0u);
  EXPECT_TRUE(
      Has(builtin.out, std::string("50      1060  built-in           \"") + CONVERTER_MENU + "\""))
      << builtin.out;

  ScratchDirectory scratch;
  scratch.Write("test.lng", Translation("Testish"));
  // The file calls its language Testish and the verb asks for TESTISH, so the run passes only if
  // case is ignored.
  WorkbenchRun run =
      RunWorkbench({"texts", Plugin(), "--lang-dir", scratch.path(), "--lang", "TESTISH"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_TRUE(Has(run.out, "50      1060  test.lng:3         \"Menu of the test\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "52      1062  test.lng:4         \"Go somewhere\"")) << run.out;
  // The small translation has no entry 1013, so this text must fall back to the plug-in's own,
  // even though a language file is in use.
  EXPECT_TRUE(
      Has(run.out, std::string("3       1013  built-in           \"") + CONVERTER_FILE_TYPE + "\""))
      << run.out;
}

TEST(WorkbenchVerbs, DialogsRunHeadless) {
  WorkbenchRun options = RunWorkbench({"options", Plugin(), "--press", "ok"});
  EXPECT_EQ(options.exit_code, 0u) << options.err;
  // Before OK the four option values are empty. Afterwards the first is still empty and the others
  // hold 2, OFF and 0, which shows that the press was carried through to the stored values.
  for (const char* line :
       {"caption       \"Options\"", "control 1101  Static    \"Example of ComboBox:\"",
        "control 104   Button    \"Example of RadioButton2\"  checked",
        "items \"String1\" \"String2\" \"String3\"  selected 0", "(the address of option_values)",
        "options was   \"\" \"\" \"\" \"\"", "options now   \"\" \"2\" \"OFF\" \"0\""}) {
    EXPECT_TRUE(Has(options.out, line)) << line << "\n" << options.out;
  }
  WorkbenchRun about = RunWorkbench({"about", Plugin(), "--press", "cancel"});
  EXPECT_EQ(about.exit_code, 0u);
  // Asked to cancel a dialog without a Cancel button, the workbench presses Escape and says so.
  // The piece spans two lines, so the result must follow directly.
  EXPECT_TRUE(Has(about.out, "pressed       Escape (there is no Cancel button)\nresult        0"))
      << about.out;
  // about is the command of the table's first row, by its number.
  WorkbenchRun first = RunWorkbench(
      {"command", Plugin(), std::to_string(kCommandTable[0].command_id), "--press", "cancel"});
  // The outputs are compared whole: a command run by its number may print nothing that differs
  // from the named verb.
  EXPECT_EQ(first.out, about.out);

  ScratchDirectory scratch;
  scratch.Write("test.lng", Translation("Testish"));
  WorkbenchRun go = RunWorkbench(
      {"goto", Plugin(), "--lang-dir", scratch.path(), "--lang", "Testish", "--press", "cancel"});
  EXPECT_EQ(go.exit_code, 0u) << go.err;
  // Control 2 is the standard Cancel identifier, and its text comes from entry 1027. The radio
  // button keeps its built-in text because the translation has no entry for it.
  for (const char* line :
       {"caption       \"Go somewhere\"", "control 2     Button    \"Never mind\"",
        "control 101   Button    \"Go to text begin\"  checked",
        "pressed       Cancel\nresult        0\n"}) {
    EXPECT_TRUE(Has(go.out, line)) << line << "\n" << go.out;
  }
  // Cancel chooses no position, so none is shown; OK chooses the beginning.
  EXPECT_FALSE(Has(go.out + about.out, "goto_position")) << go.out << about.out;
  WorkbenchRun chosen = RunWorkbench({"goto", Plugin(), "--press", "ok"});
  // The position is 0 both before and after, so the pair of numbers cannot show that a choice was
  // made; the presence of the line does.
  EXPECT_TRUE(
      Has(chosen.out, "result        " + std::to_string(kGoToChosen) + "\ngoto_position 0 -> 0\n"))
      << chosen.out;
}

// The template holds every text the plug-in asks for, CR LF throughout, and passes lng-check.
TEST(WorkbenchVerbs, TemplateIsCompleteAndClean) {
  ScratchDirectory scratch;
  std::string file = scratch.Path("new.lng");
  WorkbenchRun run = RunWorkbench({"lng-template", Plugin(), "Newish", "--out", file});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  std::string text = ReadFileBytes(file);
  // Found at 0 and not merely somewhere, so no byte order mark, comment or blank line may come
  // before the identity.
  EXPECT_EQ(text.find(std::string(kIdentity) + "\r\nNewish\r\n"), 0u);
  // The leading CR LF pins an entry to the start of a line. The description has its line break
  // written out as backslash r backslash n, because a real one would split the entry over two
  // lines.
  for (const std::string& entry :
       {std::string("\r\n1011=") + CONVERTER_TITLE + "\r\n",
        std::string("\r\n1012=") + CONVERTER_DESCRIPTION + "\\r\\n",
        std::string("\r\n; English: Example of ComboBox:\r\n1021=Example of ComboBox:\r\n"),
        std::string("\r\n1027=Cancel\r\n"), std::string("\r\n1066=Go to text end\r\n")}) {
    EXPECT_TRUE(Has(text, entry)) << entry;
  }
  int entries = 0;
  // Adding to i instead of subtracting from size() matters for an empty text, which ReadFileBytes
  // returns when the file cannot be opened: size() - 1 would wrap round to a huge number.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "LF alone at byte " << i;
    }
    // Counts the lines that begin with 10 as entries: 1011= counts, while a line starting with a
    // semicolon does not. This relies on text numbers that begin with 10 and on no other line
    // doing so.
    if (text.compare(i, 3, "\n10") == 0) ++entries;
  }
  // A text left out, or one written twice, throws the count off, which the few entries looked for
  // above would not reveal.
  EXPECT_EQ(entries, static_cast<int>(AskedTextIds().size()));

  WorkbenchRun check = RunWorkbench({"lng-check", Plugin(), file, "--lang", "Newish"});
  EXPECT_EQ(check.exit_code, 0u) << check.out;
  EXPECT_TRUE(Has(check.out, "used for \"Newish\"")) << check.out;
  EXPECT_TRUE(Has(check.out, "1 file checked: 0 errors, 0 warnings")) << check.out;
}

// Plug-ins that misbehave on purpose: each verb gives a precise report and its exit code, never
// a crash of its own, a hang or a clean exit.
struct Hostile {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  const char* fault;                   // the broken plug-in, broken_FAULT.dll
  std::vector<std::string> arguments;  // after the verb's PLUGIN; "@doc" is a document
  // Left empty in the rows without "@doc", for which no file is written.
  std::string document;                // the bytes of "@doc"
  // In the rows below, 1 goes with a fault found in what the plug-in handed over, 3 with a run cut
  // off inside the plug-in and 4 with no answer in time.
  DWORD exit_code;
  std::string report;  // what standard output or standard error says
};

// A document of the broken plug-ins' own format, for the verbs that take one.
const std::string kTestDocument = TestPluginDocument("a body");
// Stands above kHostile because the rows copy this string and kTestDocument while the table is
// being built.
const std::string kNotWritable =
    "which is not " + std::to_string(kDescriptorSize) + " bytes of readable and writable memory";

// The same broken plug-in serves several verbs, to show that the report names the callback in
// which it went wrong. The rows with "exit" end the process with code 0, and the workbench must
// still exit with 3. For "answers" the letter in the document picks the misdeed: n stores no
// block, m a moveable one, s a static one and z a null text.
const Hostile kHostile[] = {
    {"ExitInProbe",
     "exit",
     {"probe", "@doc"},
     kTestDocument,
     3,
     "the plug-in ended the process (exit code 0) in probe"},
    {"ExitInConvert",
     "exit",
     {"convert", "@doc"},
     kTestDocument,
     3,
     "the plug-in ended the process (exit code 0) in convert"},
    {"ExitInGetText",
     "exit",
     {"texts"},
     "",
     3,
     "the plug-in ended the process (exit code 0) in get_text"},
    {"ExitInDialog",
     "exit",
     {"about", "--press", "ok"},
     "",
     3,
     "the plug-in ended the process (exit code 0) in the handler of command 51"},
    {"StrayDescriptor", "stray_address", {"info"}, "", 1, "returned 0x00001234, " + kNotWritable},
    {"ReadOnlyDescriptor", "read_only", {"info"}, "", 1, kNotWritable},
    {"DescriptorAtTheEndOfItsMemory",
     "page_end",
     {"probe", "@doc"},
     kTestDocument,
     1,
     kNotWritable},
    {"HighDescriptor",
     "high_address",
     {"convert", "@doc"},
     kTestDocument,
     1,
     "returned 0xffff0000, " + kNotWritable},
    {"NullProbe",
     "null_slots",
     {"probe", "@doc"},
     kTestDocument,
     1,
     "the plug-in has no probe callback (its slot is null)"},
    {"NullConvert",
     "null_slots",
     {"convert", "@doc"},
     kTestDocument,
     1,
     "the plug-in has no convert callback (its slot is null)"},
    {"NullGetText",
     "null_slots",
     {"texts"},
     "",
     1,
     "the plug-in has no get_text callback (its slot is null)"},
    {"NullDialog",
     "null_slots",
     {"options", "--press", "ok"},
     "",
     1,
     "the plug-in has no callback for the Options dialog (its slot is null)"},
    {"NullHandlerOnce",
     "null_slots",
     {"info"},
     "",
     1,
     "out of order: the handler of command " + std::to_string(kAboutCommandId) + " is null\n"},
    {"DllMainHangs", "dllmain_hang", {"info"}, "", 4, "no answer within 3 s from DllMain"},
    {"DllMainCrashes",
     "dllmain_crash",
     {"info"},
     "",
     3,
     "crash: exception 0xC0000005 at broken_dllmain_crash.dll+0x"},
    {"DllMainRefuses", "dllmain_false", {"info"}, "", 1, "its DllMain returned FALSE"},
    {"TextPastTheBuffer", "text_overrun", {"texts"}, "", 3, "in get_text"},
    {"TextPastTheBufferInInfo", "text_overrun", {"info"}, "", 3, "in get_text"},
    {"OwnCrashFilter",
     "own_filter",
     {"probe", "@doc"},
     kTestDocument,
     3,
     "crash: exception 0xC0000005 at broken_own_filter.dll+0x"},
    {"NoBlockStored",
     "answers",
     {"convert", "@doc"},
     TestPluginDocument("n"),
     1,
     "out of order: result 0 but no text block was stored"},
    {"MoveableBlock",
     "answers",
     {"convert", "@doc"},
     TestPluginDocument("m"),
     1,
     "out of order: the text stored is not a fixed global block"},
    {"StaticBlock",
     "answers",
     {"convert", "@doc"},
     TestPluginDocument("s"),
     1,
     "out of order: the text stored is not a fixed global block"},
    {"NullText",
     "answers",
     {"convert", "@doc"},
     TestPluginDocument("z"),
     1,
     "out of order: result 0 but the text stored is null"},
    {"LongName", "long_name", {"info"}, "", 1, "out of order: name is longer than "},
};

class HostilePluginTest : public testing::TestWithParam<Hostile> {};

TEST_P(HostilePluginTest, GetsAPreciseReport) {
  const Hostile& h = GetParam();
  ScratchDirectory scratch;
  // A row leaves out the plug-in, which belongs between the verb and the rest: "convert", "@doc"
  // with the fault "exit" becomes convert, the path of broken_exit.dll, the path of document.doc.
  std::vector<std::string> arguments = {
      h.arguments[0], BesideTests(("broken_" + std::string(h.fault) + ".dll").c_str())};
  for (size_t i = 1; i < h.arguments.size(); ++i) {
    // Replaced only when it is the whole argument. The file is written here, so its path exists
    // before the workbench starts.
    arguments.push_back(h.arguments[i] == "@doc" ? scratch.Write("document.doc", h.document)
                                                 : h.arguments[i]);
  }
  // The 3 is the watchdog's limit in seconds and reappears in the report that DllMainHangs
  // expects, "no answer within 3 s"; change both together.
  WorkbenchRun run = RunWorkbench(arguments, 3);
  EXPECT_EQ(run.exit_code, h.exit_code) << run.out << run.err;
  EXPECT_TRUE(Has(run.out + run.err, h.report)) << run.out << run.err;
  // A report, said once.
  std::string all = run.out + run.err;
  // First and last place are equal when the report occurs once. They are also equal when it is
  // missing, so this check needs the one before it.
  EXPECT_EQ(all.find(h.report), all.rfind(h.report)) << all;
}

INSTANTIATE_TEST_SUITE_P(Workbench, HostilePluginTest, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& p) {
                           return std::string(p.param.name);
                         });

// The shipped translations pass, whichever language is asked for: a file for another language
// is a note, not an error, and a converter's texts that are not the template's may wait for their
// translations, which is counted and never a fault.
TEST(WorkbenchVerbs, ShippedLanguagesPassForEveryLanguage) {
  for (const char* language : {"Russian", "German"}) {
    WorkbenchRun run =
        RunWorkbench({"lng-check", Plugin(), BesideTests("languages"), "--lang", language});
    EXPECT_EQ(run.exit_code, 0u) << language << "\n" << run.out;
    // The number of files is left out of the piece, so adding a translation does not break the
    // test.
    EXPECT_TRUE(Has(run.out, " checked: 0 errors, 0 warnings\n")) << run.out;
    // With the two checks below, this asks that one file at least serves the language and one at
    // least is noted as serving another, so the folder must hold more than one language.
    EXPECT_TRUE(Has(run.out, std::string(": used for \"") + language + "\"")) << run.out;
    EXPECT_TRUE(Has(run.out, std::string("note: the file serves "))) << run.out;
    EXPECT_TRUE(Has(run.out, std::string(", not \"") + language + "\"")) << run.out;
  }
}

}  // namespace
