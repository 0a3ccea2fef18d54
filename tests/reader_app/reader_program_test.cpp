// reader.exe itself, run as a child process with a plug-in and a document on its command line, as
// a person starts it: it opens them, shows them in its caption, and ends when its window closes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "profile.h"
#include "tests/workbench/workbench_runner.h"
#include "tools/reader/stand_in_reader.h"

namespace {

struct ChildWindow {
  DWORD process_id;
  HWND found;
};

// The child's main window: its one top-level window with a menu bar.
BOOL CALLBACK MatchChildWindow(HWND window, LPARAM context) {
  ChildWindow* search = reinterpret_cast<ChildWindow*>(context);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id != search->process_id || GetMenu(window) == NULL) return TRUE;
  search->found = window;
  return FALSE;
}

std::string CaptionOf(HWND window) {
  char caption[512] = "";
  GetWindowTextA(window, caption, sizeof(caption));
  return caption;
}

// The bundled sample, by the plug-in's file mask.
std::string SamplePath() {
  StandInReader reader;
  if (!reader.Load(PathBesideProgram(CONVERTER_DLL_NAME))) return "";
  std::vector<std::string> names = SampleNames(reader.descriptor()->file_mask);
  return names.empty() ? "" : PathBesideProgram(("samples\\" + names[0]).c_str());
}

TEST(ReaderProgram, OpensWhatItsCommandLineNamesAndEndsWhenClosed) {
  const std::string sample = SamplePath();
  ASSERT_FALSE(sample.empty());
  const std::string name = sample.substr(sample.find_last_of('\\') + 1);
  std::string line = "\"" + PathBesideProgram("reader.exe") + "\" \"" +
                     PathBesideProgram(CONVERTER_DLL_NAME) + "\" \"" + sample + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
      << line;
  CloseHandle(process.hThread);

  // The caption names the document once the plug-in has converted it.
  ChildWindow child = {process.dwProcessId, NULL};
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
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 0xDEAD);
  DWORD exit_code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(ended) << "reader.exe did not end when its window was closed";
  EXPECT_EQ(exit_code, 0u);
}

}  // namespace
