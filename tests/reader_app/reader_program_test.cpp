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

// The reader's report of why it ends: a top-level message box of the child's with the reader's
// caption.
struct ChildMessage {
  DWORD process_id;
  HWND box;
  std::string text;
};

BOOL CALLBACK ReadStaticText(HWND control, LPARAM context) {
  char class_name[16] = "";
  char text[1024] = "";
  GetClassNameA(control, class_name, sizeof class_name);
  if (lstrcmpiA(class_name, "Static") == 0 && GetWindowTextA(control, text, sizeof text) > 0) {
    reinterpret_cast<ChildMessage*>(context)->text = text;
  }
  return TRUE;
}

BOOL CALLBACK MatchChildMessage(HWND window, LPARAM context) {
  ChildMessage* search = reinterpret_cast<ChildMessage*>(context);
  DWORD process_id = 0;
  char class_name[16] = "";
  GetWindowThreadProcessId(window, &process_id);
  GetClassNameA(window, class_name, sizeof class_name);
  if (process_id != search->process_id || lstrcmpA(class_name, "#32770") != 0 ||
      CaptionOf(window) != "Stand-in reader") {
    return TRUE;
  }
  search->box = window;
  EnumChildWindows(window, ReadStaticText, context);
  return FALSE;
}

// A plug-in that hangs while the system's loader lock is held cannot be left: the reader ends with
// the workbench's exit code of a hang, and a message box says why.
TEST(ReaderProgram, EndsWithAMessageWhenThePluginHangsUnderTheLoaderLock) {
  SetEnvironmentVariableA("READER_TIMEOUT", "2");
  std::string line = "\"" + PathBesideProgram("reader.exe") + "\" \"" +
                     BesideTests("broken_dllmain_hang.dll") + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  const BOOL started =
      CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process);
  SetEnvironmentVariableA("READER_TIMEOUT", NULL);
  ASSERT_TRUE(started) << line;
  CloseHandle(process.hThread);
  ChildMessage message = {process.dwProcessId, NULL, ""};
  for (int wait = 0; wait < 400 && message.text.empty(); ++wait) {
    EnumWindows(MatchChildMessage, reinterpret_cast<LPARAM>(&message));
    if (message.text.empty()) Sleep(50);
  }
  EXPECT_TRUE(Has(message.text,
                  "The reader ends: no answer after 2 s in DllMain: the plug-in "
                  "hangs while it holds the system's loader lock"))
      << message.text;
  // Closed or not (Wine's box waits on the hung thread once closed), the reader ends soon after.
  if (message.box != NULL) PostMessageA(message.box, WM_COMMAND, IDOK, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 0xDEAD);
  DWORD exit_code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(ended);
  EXPECT_EQ(exit_code, 4u);
}

// The copy of the DLL that the reader loads goes with the reader, however it ends: closed, ended
// by the reader itself after a plug-in hung, or killed from outside. The child's temporary folder
// is a scratch directory of the test's own, so that other readers running beside it do not count.
TEST(ReaderProgram, LeavesNothingBehindHoweverItEnds) {
  struct End {
    const char* how;
    const char* plugin;
    bool kill;
  };
  const End ends[] = {
      {"closed", CONVERTER_DLL_NAME, false},
      {"ended after a hang in DllMain", "broken_dllmain_hang.dll", false},
      {"killed", CONVERTER_DLL_NAME, true},
  };
  for (const End& end : ends) {
    ScratchDirectory temp;
    SetEnvironmentVariableA("TMP", temp.path().c_str());
    SetEnvironmentVariableA("TEMP", temp.path().c_str());
    SetEnvironmentVariableA("READER_TIMEOUT", "2");
    std::string line =
        "\"" + PathBesideProgram("reader.exe") + "\" \"" + BesideTests(end.plugin) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    const BOOL started =
        CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process);
    SetEnvironmentVariableA("READER_TIMEOUT", NULL);
    SetEnvironmentVariableA("TMP", NULL);
    SetEnvironmentVariableA("TEMP", NULL);
    ASSERT_TRUE(started) << line;
    CloseHandle(process.hThread);
    // Its window, or the box that says why it ends, once it is up: then the copy is loaded.
    ChildWindow child = {process.dwProcessId, NULL};
    ChildMessage message = {process.dwProcessId, NULL, ""};
    for (int wait = 0; wait < 400 && child.found == NULL && message.box == NULL; ++wait) {
      Sleep(50);
      EnumWindows(MatchChildWindow, reinterpret_cast<LPARAM>(&child));
      EnumWindows(MatchChildMessage, reinterpret_cast<LPARAM>(&message));
    }
    EXPECT_TRUE(child.found != NULL || message.box != NULL) << end.how;
    if (end.kill) {
      TerminateProcess(process.hProcess, 9);
    } else if (message.box != NULL) {
      PostMessageA(message.box, WM_COMMAND, IDOK, 0);
    } else if (child.found != NULL) {
      PostMessageA(child.found, WM_CLOSE, 0, 0);
    }
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 0xDEAD);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(ended) << end.how;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((temp.path() + "\\*").c_str(), &found);
    std::string left;
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (found.cFileName[0] != '.') left += std::string(" ") + found.cFileName;
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    EXPECT_EQ(left, "") << end.how;
  }
}

}  // namespace
