// Bad input of every kind: a clear message on standard error and exit code 2, never a crash or a
// hang.
#include <gtest/gtest.h>

#include <functional>

#include "convert/format_examples.h"
#include "kit/contract/language_header.h"
#include "profile.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

struct BadInput {
  const char* name;
  // "@plugin", "@no_entry" and "@broken_FAULT" stand for DLLs beside the tests, "@name" for a
  // scratch file.
  std::vector<std::string> arguments;
  const char* message;  // what standard error must say
};

class BadInputTest : public testing::TestWithParam<BadInput> {};

// The headers of a 64-bit DLL: what the workbench reads to refuse it before loading.
std::string Amd64Headers() {
  std::string file(512, '\0');
  IMAGE_DOS_HEADER dos = {};
  dos.e_magic = IMAGE_DOS_SIGNATURE;
  dos.e_lfanew = sizeof dos;
  IMAGE_NT_HEADERS32 nt = {};
  nt.Signature = IMAGE_NT_SIGNATURE;
  nt.FileHeader.Machine = IMAGE_FILE_MACHINE_AMD64;
  nt.FileHeader.Characteristics = IMAGE_FILE_DLL | IMAGE_FILE_EXECUTABLE_IMAGE;
  file.replace(0, sizeof dos, reinterpret_cast<const char*>(&dos), sizeof dos);
  file.replace(sizeof dos, sizeof nt, reinterpret_cast<const char*>(&nt), sizeof nt);
  return file;
}

std::string Expand(const std::string& a, const ScratchDirectory& scratch) {
  if (a == "@plugin") return BesideTests(CONVERTER_DLL_NAME);
  if (a == "@no_entry") return BesideTests("no_entry.dll");
  if (a.compare(0, 8, "@broken_") == 0) return BesideTests((a.substr(1) + ".dll").c_str());
  if (!a.empty() && a[0] == '@') return scratch.path() + "\\" + a.substr(1);
  return a;
}

TEST_P(BadInputTest, IsRefusedWithAMessage) {
  ScratchDirectory scratch;
  scratch.Write("garbage.dll", "this is no DLL at all\r\n");
  scratch.Write("sample.doc", FormatExamples().front().document);
  scratch.Write("amd64.dll", Amd64Headers());
  std::vector<std::string> arguments;
  for (const std::string& a : GetParam().arguments) arguments.push_back(Expand(a, scratch));
  WorkbenchRun run = RunWorkbench(arguments);
  EXPECT_EQ(run.exit_code, 2u) << run.out << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

const BadInput kBadInputs[] = {
    {"NoVerb", {}, "no verb given"},
    {"UnknownVerb", {"frobnicate"}, "unknown verb \"frobnicate\""},
    {"MissingArguments", {"info"}, "missing arguments"},
    {"TooManyArguments", {"info", "@plugin", "extra"}, "too many arguments"},
    {"UnknownOption", {"info", "@plugin", "--bogus"}, "unknown option --bogus"},
    {"MissingDll", {"info", "@missing.dll"}, "no such plug-in file"},
    {"NotADll", {"info", "@garbage.dll"}, "cannot load"},
    {"NoEntry", {"info", "@no_entry"}, "exports no Tarnivel_Plugin_Entry"},
    {"SixtyFourBitDll",
     {"info", "@amd64.dll"},
     "a 64-bit DLL; the reader loads 32-bit plug-ins only"},
    {"DecoratedEntry",
     {"info", "@broken_decorated"},
     "exports only the decorated name Tarnivel_Plugin_Entry@0"},
    {"MissingDependency",
     {"info", "@broken_needs_missing"},
     "it needs missing_dependency.dll, which is not found"},
    {"ProbeMissingDocument", {"probe", "@plugin", "@missing.doc"}, "cannot read"},
    {"ConvertMissingDocument", {"convert", "@plugin", "@missing.doc"}, "cannot read"},
    {"ConvertEndlessDevice", {"convert", "@plugin", "Z:\\dev\\zero"}, "MiB the workbench takes"},
    {"TabWidthNotANumber",
     {"convert", "@plugin", "@sample.doc", "--tab-width", "four"},
     "--tab-width needs a number"},
    {"TabWidthTooLarge",
     {"convert", "@plugin", "@sample.doc", "--tab-width", "4294967296"},
     "--tab-width needs a number"},
    {"TabWidthWithoutValue",
     {"convert", "@plugin", "@sample.doc", "--tab-width"},
     "--tab-width needs a value"},
    {"OutputNotWritable",
     {"convert", "@plugin", "@sample.doc", "--out", "@no\\such\\dir\\out.txt"},
     "cannot write"},
    {"LanguageWithoutDirectory",
     {"texts", "@plugin", "--lang", "Russian"},
     "--lang-dir and --lang go together"},
    {"MissingLanguageDirectory",
     {"texts", "@plugin", "--lang-dir", "@nowhere", "--lang", "Russian"},
     "no such directory"},
    // texts and lng-check say the same of an empty language name.
    {"TextsLanguageNameEmpty",
     {"texts", "@plugin", "--lang-dir", "@.", "--lang", ""},
     "--lang needs a value, not an empty text"},
    {"LanguageNameEmpty",
     {"lng-check", "@plugin", "@sample.doc", "--lang", ""},
     "--lang needs a value, not an empty text"},
    {"PressUnknown", {"options", "@plugin", "--press", "maybe"}, "--press takes ok or cancel"},
    // 50 is the menu's number, which no command may have.
    {"CommandWithoutNumber", {"command", "@plugin"}, "missing arguments"},
    {"CommandNumberZero", {"command", "@plugin", "0"}, "N is a command's number, 1 to 2147483647"},
    {"CommandNumberNotANumber",
     {"command", "@plugin", "7x"},
     "a command's number, 1 to 2147483647, not \"7x\""},
    {"CommandNumberTooLarge", {"command", "@plugin", "2147483648"}, "not \"2147483648\""},
    {"NoSuchCommand",
     {"command", "@plugin", "50"},
     "the plug-in has no command 50; its commands: "},
    {"DialogOfDllWithoutEntry",
     {"goto", "@no_entry", "--press", "ok"},
     "exports no Tarnivel_Plugin_Entry"},
    {"CheckMissingDll", {"check", "@missing.dll"}, "no such plug-in file"},
    {"CheckNotADll", {"check", "@garbage.dll"}, "cannot load"},
    {"CheckNoEntry", {"check", "@no_entry"}, "exports no Tarnivel_Plugin_Entry"},
    {"SeedNegative", {"check", "@plugin", "--seed", "-1"}, "--seed needs a number"},
    {"TimeLimitZero", {"check", "@plugin", "--timeout", "0"}, "--timeout takes 1 to 3600 seconds"},
    {"SampleMissing", {"check", "@plugin", "--sample", "@missing.doc"}, "cannot read"},
    {"LanguageFileMissing", {"lng-check", "@plugin", "@missing.lng"}, "no such file or directory"},
    {"LanguageCheckNotADll", {"lng-check", "@garbage.dll", "@sample.doc"}, "cannot load"},
    {"TemplateWithoutName", {"lng-template", "@plugin"}, "missing arguments"},
    {"TemplateMissingDll", {"lng-template", "@missing.dll", "Klingon"}, "no such plug-in file"},
    {"TemplateEmptyName", {"lng-template", "@plugin", ""}, "one non-empty line"},
    {"TemplateWithoutIdentity",
     {"lng-template", "@broken_size", "Klingon"},
     "the plug-in has no text 1011 (its title)"},
    {"TemplateWithoutTexts",
     {"lng-template", "@broken_size", "Klingon", "--identity", "Some converter"},
     "there is nothing to translate"},
    // What the run reads is never its output.
    {"OutIsTheDocument",
     {"convert", "@plugin", "@sample.doc", "--out", "@sample.doc"},
     "names the document; nothing is written"},
    {"OutIsThePlugin",
     {"convert", "@plugin", "@sample.doc", "--out", "@plugin"},
     "names the plug-in; nothing is written"},
    {"TemplateOutIsThePlugin",
     {"lng-template", "@plugin", "Klingon", "--out", "@plugin"},
     "names the plug-in; nothing is written"},
    // An empty identity is refused alike in every verb that takes one.
    {"TextsEmptyIdentity", {"texts", "@plugin", "--identity", ""}, "--identity needs a value"},
    {"CheckEmptyIdentity", {"check", "@plugin", "--identity", ""}, "--identity needs a value"},
    {"LanguageCheckEmptyIdentity",
     {"lng-check", "@plugin", "@sample.doc", "--identity", ""},
     "--identity needs a value"},
    {"TemplateEmptyIdentity",
     {"lng-template", "@plugin", "Klingon", "--identity", ""},
     "--identity needs a value"},
    // --samples names a directory that holds documents of the plug-in's mask; "@" is the scratch
    // directory with a trailing backslash, which must reach the check as it is.
    {"SamplesMissing", {"check", "@plugin", "--samples", "@nowhere"}, "no such directory"},
    {"SamplesWithoutADocument",
     {"check", "@plugin", "--samples", "@"},
     "holds no file of " CONVERTER_FILE_MASK},
    // A device is refused before anything reads it.
    {"DeviceAsDocument", {"probe", "@plugin", "AUX"}, "names the device AUX, not a file"},
    {"DeviceWithExtension", {"convert", "@plugin", "com1.txt"}, "names the device COM1"},
    {"DeviceAsLanguageFile", {"lng-check", "@plugin", "@nul.lng"}, "names the device NUL"},
    {"TemplateNameReadsAsEntry",
     {"lng-template", "@plugin", "1011=Klingon"},
     "would read as an entry"},
};
INSTANTIATE_TEST_SUITE_P(Workbench, BadInputTest, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& p) {
                           return std::string(p.param.name);
                         });

// A sample that the probe claims and the converter declines, as a probe may claim documents too
// short to tell, cannot serve the checks: the workbench says so rather than fail the plug-in.
// Which documents those are is the format's to say.
TEST(Workbench, SampleTheProbeClaimsButTheConverterDeclinesIsBadInput) {
  ScratchDirectory scratch;
  for (const ProbeExample& e : ProbeExamples()) {
    if (!e.claimed || ConvertPlainly(e.document, 4).answer != kFormatForeign) continue;
    WorkbenchRun run = RunWorkbench({"check", BesideTests(CONVERTER_DLL_NAME), "--sample",
                                     scratch.Write("declined.doc", e.document)});
    EXPECT_EQ(run.exit_code, 2u) << e.name << "\n" << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "the sample declined.doc (" + std::to_string(e.document.size()) +
                                 " bytes) is shorter than the "))
        << e.name << "\n"
        << run.err;
    EXPECT_TRUE(Has(run.err, " bytes that the plug-in needs to tell its documents"))
        << e.name << "\n"
        << run.err;
  }
}

// The longest language name whose header, the identity line and the name each with CR LF, fits in
// the bytes the plug-in reads for it.
const size_t kLongestLanguageName =
    kLanguageHeaderBytes - (sizeof(CONVERTER_IDENTITY_LINE) - 1) - 4;

// Inputs whose size matters: built to the length they need, with the message that counts it.
struct SizedInput {
  const char* name;
  std::function<std::vector<std::string>(ScratchDirectory*)> arguments;
  std::function<std::string()> message;
};

// A path of exactly `length` characters in the scratch directory, ending in `suffix`.
std::string PathOfLength(const ScratchDirectory& scratch, size_t length, const char* suffix) {
  std::string start = scratch.path() + "\\";
  return start + std::string(length - start.size() - strlen(suffix), 'p') + suffix;
}

std::string TooLong(size_t characters_with_nul) {
  return "path too long for the plug-in (" + std::to_string(characters_with_nul) + " of " +
         std::to_string(MAX_PATH) + " characters)";
}

// A file that says it has `size` bytes without taking them on disk.
std::string SparseFile(ScratchDirectory* scratch, const char* name, LONGLONG size) {
  std::string path = scratch->Write(name, "");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  LARGE_INTEGER end;
  end.QuadPart = size;
  SetFilePointerEx(file, end, NULL, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  return path;
}

const LONGLONG kSixHundredMiB = 600LL << 20;

const SizedInput kSizedInputs[] = {
    {"DllPathTooLong",
     [](ScratchDirectory* s) {
       return std::vector<std::string>{"info", PathOfLength(*s, MAX_PATH + 2, ".dll")};
     },
     [] { return TooLong(MAX_PATH + 3); }},
    // The plug-in searches DIR\*.lng: the pattern is what must fit.
    {"LanguagePatternTooLong",
     [](ScratchDirectory* s) {
       return std::vector<std::string>{"texts",      BesideTests(CONVERTER_DLL_NAME),
                                       "--lang-dir", PathOfLength(*s, MAX_PATH - 5, ""),
                                       "--lang",     "Russian"};
     },
     [] { return TooLong(MAX_PATH - 5 + 6 + 1); }},
    {"LanguageDirectoryFarTooLong",
     [](ScratchDirectory* s) {
       return std::vector<std::string>{"texts",      BesideTests(CONVERTER_DLL_NAME),
                                       "--lang-dir", PathOfLength(*s, 300, ""),
                                       "--lang",     "Russian"};
     },
     [] { return TooLong(300 + 6 + 1); }},
    // Cyrillic letters, which code page 1252 cannot hold.
    {"NameOutsideTheCodePage",
     [](ScratchDirectory* s) {
       return std::vector<std::string>{"info",
                                       s->path() + "\\\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC.dll"};
     },
     [] { return "name not representable in the ANSI code page " + std::to_string(GetACP()); }},
    {"DocumentTooLarge",
     [](ScratchDirectory* s) {
       return std::vector<std::string>{"convert", BesideTests(CONVERTER_DLL_NAME),
                                       SparseFile(s, "huge.doc", kSixHundredMiB)};
     },
     [] { return std::to_string(kSixHundredMiB) + " bytes, more than the "; }},
    {"LanguageFileTooLarge",
     [](ScratchDirectory* s) {
       return std::vector<std::string>{"lng-check", BesideTests(CONVERTER_DLL_NAME),
                                       SparseFile(s, "huge.lng", kSixHundredMiB)};
     },
     [] { return std::to_string(kSixHundredMiB) + " bytes, more than the "; }},
    {"LanguageFileTooLargeForTexts",
     [](ScratchDirectory* s) {
       SparseFile(s, "huge.lng", kSixHundredMiB);
       return std::vector<std::string>{
           "texts", BesideTests(CONVERTER_DLL_NAME), "--lang-dir", s->path(), "--lang", "Russian"};
     },
     [] { return std::string("huge.lng has more than the "); }},
    // The header is the identity line and the language line, each with CR LF, within the bytes
    // the plug-in reads for it.
    {"TemplateNameThatCannotFit",
     [](ScratchDirectory*) {
       return std::vector<std::string>{"lng-template", BesideTests(CONVERTER_DLL_NAME),
                                       std::string(kLongestLanguageName + 1, 'k')};
     },
     [] { return std::string("the language name is too long"); }},
};

class SizedInputTest : public testing::TestWithParam<SizedInput> {};

TEST_P(SizedInputTest, IsRefusedWithItsSize) {
  ScratchDirectory scratch;
  std::vector<std::string> arguments = GetParam().arguments(&scratch);
  WorkbenchRun run = RunWorkbench(arguments);
  EXPECT_EQ(run.exit_code, 2u) << run.out << run.err;
  EXPECT_NE(run.err.find(GetParam().message()), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Workbench, SizedInputTest, testing::ValuesIn(kSizedInputs),
                         [](const testing::TestParamInfo<SizedInput>& p) {
                           return std::string(p.param.name);
                         });

// A language name one byte shorter fits, and the template is written.
TEST(WorkbenchTemplate, TheLongestNameThatFitsIsTaken) {
  WorkbenchRun run = RunWorkbench(
      {"lng-template", BesideTests(CONVERTER_DLL_NAME), std::string(kLongestLanguageName, 'k')});
  EXPECT_EQ(run.exit_code, 0u) << run.err;
}

// Every verb explains itself, the same way with `help VERB` and `VERB --help`.
TEST(WorkbenchHelp, EveryVerbHasHelp) {
  for (const char* verb : {"info", "probe", "convert", "texts", "options", "about", "goto", "check",
                           "lng-check", "lng-template"}) {
    WorkbenchRun run = RunWorkbench({verb, "--help"});
    EXPECT_EQ(run.exit_code, 0u) << verb;
    EXPECT_EQ(run.out.find(std::string("usage: workbench ") + verb), 0u) << run.out;
    WorkbenchRun help = RunWorkbench({"help", verb});
    EXPECT_EQ(help.exit_code, 0u) << verb;
    EXPECT_EQ(help.out, run.out) << verb;
  }
  WorkbenchRun overview = RunWorkbench({"--help"});
  EXPECT_EQ(overview.exit_code, 0u);
  EXPECT_NE(overview.out.find("lng-template"), std::string::npos) << overview.out;
}

}  // namespace
