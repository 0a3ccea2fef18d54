// The main verbs on the real plug-in, headless under Wine: what each prints and how it exits.
#include <gtest/gtest.h>

#include "tests/workbench/workbench_runner.h"

namespace {

// Each test starts the workbench program as a child process through RunWorkbench, then looks for
// fragments of its printed output with Has and checks the exit code. The fragments include column
// spacing, so a change in the layout of the workbench's output fails here even when the values are
// right. Input documents and translation files are written to a ScratchDirectory, which has to
// outlive the runs that use its paths. The template test goes furthest: it feeds the file made by
// one verb to another.
const char kDocument[] = "//mtff//A\tB\r\nline two";  // 16 bytes of text with tab width 4
const char kIdentity[] = "Tarnivel test plugin-converter from Tarnivel";

std::string Plugin() { return BesideTests("mtffconv.dll"); }

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A small translation: the menu and the Go-to dialog's caption and Cancel button.
std::string Translation(const char* language) {
  return std::string(kIdentity) + "\r\n" + language +
         "\r\n1060=Menu of the test\r\n1062=Go somewhere\r\n1027=Never mind\r\n";
}

TEST(WorkbenchVerbs, InfoDecodesTheDescriptor) {
  WorkbenchRun run = RunWorkbench({"info", Plugin()});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  // The fragments are looked for one by one, so their order in the output is not checked; the
  // failing one is printed with the whole output.
  for (const char* line :
       {"size 152", "name          \"Tarnivel converter\"",
        "fixed_8 10 fixed_16 1 fixed_28 -2 fixed_36 0 fixed_40 -1 fixed_44 0 fixed_52 1",
        "options       4\n  E ", "COMBS", "file mask     \"*.mtff\"",
        "menu          50 \"My test plugin\"", "command 51    \"About My test plugin\"",
        "command 52    \"My test goto in text\"", "out of order: nothing"}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
}

TEST(WorkbenchVerbs, ProbeAndConvertADocument) {
  ScratchDirectory scratch;
  std::string document = scratch.Write("doc.mtff", kDocument);
  WorkbenchRun probe = RunWorkbench({"probe", Plugin(), document});
  EXPECT_EQ(probe.exit_code, 0u);
  EXPECT_TRUE(Has(probe.out, "result        -2")) << probe.out;

  WorkbenchRun run = RunWorkbench({"convert", Plugin(), document});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  // The eight bytes of the //mtff// mark are dropped and the tab becomes four spaces, not a step
  // to the next tab stop: 1 + 4 + 1 + 2 + 8 = 16 bytes. text_middle is half of that, 8.
  for (const char* line :
       {"result        0 (converted)", "length        16", "block         24 bytes",
        "text code     1251 (from HostDetectCode)", "HostRecode    16 bytes, in place",
        "text_end      16", "text_middle   8", "text:\nA    B\r\nline two\n"}) {
    EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
  }
  // This text does not begin with the //mtff// mark, so the converter declines it.
  WorkbenchRun not_mine =
      RunWorkbench({"convert", Plugin(), scratch.Write("x.txt", "plain text here")});
  EXPECT_TRUE(Has(not_mine.out, "result        1 (not the plug-in's format)")) << not_mine.out;
}

TEST(WorkbenchVerbs, ConvertWritesTheTextToAFile) {
  ScratchDirectory scratch;
  // Path only registers the name; the workbench creates the file, and the scratch directory
  // deletes it at the end of the test.
  std::string out = scratch.Path("out.txt");
  WorkbenchRun run = RunWorkbench({"convert", Plugin(), scratch.Write("doc.mtff", kDocument),
                                   "--tab-width", "1", "--out", out});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  // With a tab width of 1 the tab turns into a single space, which shows that the option reaches
  // the converter. The comparison is of the whole file, so an added line end would fail it.
  EXPECT_EQ(ReadFileBytes(out), "A B\r\nline two");
}

TEST(WorkbenchVerbs, TextsNameTheirSource) {
  WorkbenchRun builtin = RunWorkbench({"texts", Plugin()});
  EXPECT_EQ(builtin.exit_code, 0u);
  EXPECT_TRUE(Has(builtin.out, "50      1060  built-in           \"My test plugin\""))
      << builtin.out;

  ScratchDirectory scratch;
  scratch.Write("test.lng", Translation("Testish"));
  // The file calls its language Testish and the option says TESTISH, so the match has to ignore
  // case.
  WorkbenchRun run =
      RunWorkbench({"texts", Plugin(), "--lang-dir", scratch.path(), "--lang", "TESTISH"});
  EXPECT_EQ(run.exit_code, 0u) << run.out;
  EXPECT_TRUE(Has(run.out, "50      1060  test.lng:3         \"Menu of the test\"")) << run.out;
  EXPECT_TRUE(Has(run.out, "52      1062  test.lng:4         \"Go somewhere\"")) << run.out;
  // The translation has no entry 1013, so this text has to fall back to the built-in one while its
  // neighbours come from the file.
  EXPECT_TRUE(Has(run.out, "3       1013  built-in           \"My test format files\"")) << run.out;
}

TEST(WorkbenchVerbs, DialogsRunHeadless) {
  WorkbenchRun options = RunWorkbench({"options", Plugin(), "--press", "ok"});
  EXPECT_EQ(options.exit_code, 0u) << options.err;
  // All four options start out empty, so the checked button and selected item seen here are the
  // dialog's defaults. Pressing OK then stores them, which changes the last three values and
  // leaves the first empty.
  for (const char* line :
       {"caption       \"Options\"", "control 1101  Static    \"Example of ComboBox:\"",
        "control 104   Button    \"Example of RadioButton2\"  checked",
        "items \"String1\" \"String2\" \"String3\"  selected 0", "(the address of option_values)",
        "options was   \"\" \"\" \"\" \"\"", "options now   \"\" \"2\" \"OFF\" \"0\""}) {
    EXPECT_TRUE(Has(options.out, line)) << line << "\n" << options.out;
  }
  // The About dialog has no Cancel button, so the workbench presses Escape instead and says so;
  // the result is still 0.
  WorkbenchRun about = RunWorkbench({"about", Plugin(), "--press", "cancel"});
  EXPECT_EQ(about.exit_code, 0u);
  EXPECT_TRUE(Has(about.out, "pressed       Escape (there is no Cancel button)\nresult        0"))
      << about.out;

  ScratchDirectory scratch;
  scratch.Write("test.lng", Translation("Testish"));
  WorkbenchRun go = RunWorkbench(
      {"goto", Plugin(), "--lang-dir", scratch.path(), "--lang", "Testish", "--press", "cancel"});
  EXPECT_EQ(go.exit_code, 0u) << go.err;
  // The caption and the Cancel button come from entries 1062 and 1027 of the translation, while
  // the radio button has no entry and keeps its built-in text. Cancelling leaves goto_position at
  // 0.
  for (const char* line :
       {"caption       \"Go somewhere\"", "control 2     Button    \"Never mind\"",
        "control 101   Button    \"Go to text begin\"  checked",
        "pressed       Cancel\nresult        0", "goto_position 0 -> 0"}) {
    EXPECT_TRUE(Has(go.out, line)) << line << "\n" << go.out;
  }
}

// The template holds every text the plug-in asks for, CR LF throughout, and passes lng-check.
TEST(WorkbenchVerbs, TemplateIsCompleteAndClean) {
  ScratchDirectory scratch;
  std::string file = scratch.Path("new.lng");
  WorkbenchRun run = RunWorkbench({"lng-template", "Newish", "--plugin", Plugin(), "--out", file});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  std::string text = ReadFileBytes(file);
  // Comparing with 0 demands that the file begins with the identity line and the language, with
  // nothing before them.
  EXPECT_EQ(text.find(std::string(kIdentity) + "\r\nNewish\r\n"), 0u);
  // Each entry is matched with the line ends around it, so a longer text or number cannot pass for
  // it. The line end inside text 1012 must appear as the four characters \r\n written out, since a
  // real one would split the entry.
  for (const char* entry :
       {"\r\n1011=Tarnivel test plugin-converter from Tarnivel\r\n",
        "\r\n1012=Test plugin-converter, template for writing of converters for "
        "bookreader Tarnivel.\\r\\n",
        "\r\n1021=Example of ComboBox:\r\n", "\r\n1027=Cancel\r\n",
        "\r\n1066=Go to text end\r\n"}) {
    EXPECT_TRUE(Has(text, entry)) << entry;
  }
  int entries = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "LF alone at byte " << i;
    }
    // Counts the lines that begin with 10, which are the entries. The three ranges hold 3 + 8 + 7
    // = 18 numbers.
    if (text.compare(i, 3, "\n10") == 0) ++entries;
  }
  EXPECT_EQ(entries, 18);  // 1011-1013, 1020-1027, 1060-1066

  WorkbenchRun check = RunWorkbench({"lng-check", file, "--lang", "Newish", "--plugin", Plugin()});
  EXPECT_EQ(check.exit_code, 0u) << check.out;
  EXPECT_TRUE(Has(check.out, "used for \"Newish\"")) << check.out;
  EXPECT_TRUE(Has(check.out, "1 file checked: 0 errors, 0 warnings")) << check.out;
}

}  // namespace
