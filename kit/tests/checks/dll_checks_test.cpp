// The kit's checks of the converter's DLL, which every project runs with its own tests: the
// workbench's check passes, every shipped translation passes lng-check, and the reader window
// opens the bundled sample as a person starts it and ends when it is closed. Each learns what it
// checks from the DLL and its shipped files, so it holds for any converter.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "kit/reader/stand_in_reader.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "profile.h"

namespace {

TEST(KitChecksTheDll, TheWorkbenchsCheckPasses) {
  WorkbenchRun run = RunWorkbench({"check", BesideTests(CONVERTER_DLL_NAME), "--seed", "99"});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "seed 99 (replay with --seed 99)")) << run.out;
  for (const char* check : {"entry", "probe", "convert", "option-values", "texts",
                            "no-language-dir", "dialogs", "reader-order"}) {
    EXPECT_TRUE(Has(run.out, std::string("pass   ") + check)) << check << "\n" << run.out;
  }
  EXPECT_TRUE(EveryCheckPassed(run.out)) << run.out;
}

// The translations as the build places them beside the DLL: none with an error or a warning,
// as demo and dist judge them too (the same lng-check). Texts a file does not translate yet are
// no fault; lng-check counts them for each file, and dist says so.
TEST(KitChecksTheDll, EveryShippedTranslationPassesLngCheck) {
  WorkbenchRun run =
      RunWorkbench({"lng-check", BesideTests(CONVERTER_DLL_NAME), BesideTests("languages")});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, " checked: 0 errors, 0 warnings\n")) << run.out;
  // Each file checked is counted: "NAME: LANGUAGE: T of N entries translated[; M not yet]".
  std::istringstream lines(run.out);
  std::string line;
  int counted = 0, files = -1;
  while (std::getline(lines, line)) {
    counted += Has(line, ".lng: ") && Has(line, " entries translated") ? 1 : 0;
    if (Has(line, " checked: ")) files = atoi(line.c_str());
  }
  EXPECT_EQ(counted, files) << run.out;
}

// The bundled sample, by the plug-in's file mask.
std::string SamplePath() {
  StandInReader reader;
  if (!reader.Load(PathBesideProgram(CONVERTER_DLL_NAME))) return "";
  std::vector<std::string> names = SampleNames(reader.descriptor()->file_mask);
  return names.empty() ? "" : PathBesideProgram(("samples\\" + names[0]).c_str());
}

TEST(KitChecksTheDll, TheReaderWindowOpensTheSampleAndEndsWhenClosed) {
  const std::string sample = SamplePath();
  ASSERT_FALSE(sample.empty());
  const std::string name = sample.substr(sample.find_last_of('\\') + 1);
  HANDLE reader = StartReader({PathBesideProgram(CONVERTER_DLL_NAME), sample});
  ASSERT_TRUE(reader != NULL) << sample;

  // The caption names the document once the plug-in has converted it.
  ChildWindow child = {GetProcessId(reader), NULL};
  std::string caption;
  for (int wait = 0; wait < 400 && caption.find(name) == std::string::npos; ++wait) {
    Sleep(50);
    child.found = NULL;
    EnumWindows(MatchChildWindow, reinterpret_cast<LPARAM>(&child));
    if (child.found != NULL) caption = CaptionOf(child.found);
  }
  EXPECT_NE(caption.find(name), std::string::npos) << caption;
  EXPECT_NE(caption.find(CONVERTER_DLL_NAME), std::string::npos) << caption;

  if (child.found != NULL) PostMessageA(child.found, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(reader, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(reader, 0xDEAD);
  DWORD exit_code = 0xFFFFFFFF;
  GetExitCodeProcess(reader, &exit_code);
  CloseHandle(reader);
  EXPECT_TRUE(ended) << "reader.exe did not end when its window was closed";
  EXPECT_EQ(exit_code, 0u);
}

}  // namespace
