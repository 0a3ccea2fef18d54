// reader.exe itself, run as a child process as a person starts it, with a plug-in that hangs; its
// opening of the converter's sample is one of the kit's checks of the DLL (kit/tests/checks/).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "profile.h"
#include "kit/tests/workbench/workbench_runner.h"
#include "kit/reader/stand_in_reader.h"

namespace {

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
  HANDLE reader = StartReader({BesideTests("broken_dllmain_hang.dll")});
  SetEnvironmentVariableA("READER_TIMEOUT", NULL);
  ASSERT_TRUE(reader != NULL);
  ChildMessage message = {GetProcessId(reader), NULL, ""};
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
  const bool ended = WaitForSingleObject(reader, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(reader, 0xDEAD);
  DWORD exit_code = 0xFFFFFFFF;
  GetExitCodeProcess(reader, &exit_code);
  CloseHandle(reader);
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
    HANDLE reader = StartReader({BesideTests(end.plugin)});
    SetEnvironmentVariableA("READER_TIMEOUT", NULL);
    SetEnvironmentVariableA("TMP", NULL);
    SetEnvironmentVariableA("TEMP", NULL);
    ASSERT_TRUE(reader != NULL) << end.how;
    // Its window, or the box that says why it ends, once it is up: then the copy is loaded.
    ChildWindow child = {GetProcessId(reader), NULL};
    ChildMessage message = {GetProcessId(reader), NULL, ""};
    for (int wait = 0; wait < 400 && child.found == NULL && message.box == NULL; ++wait) {
      Sleep(50);
      EnumWindows(MatchChildWindow, reinterpret_cast<LPARAM>(&child));
      EnumWindows(MatchChildMessage, reinterpret_cast<LPARAM>(&message));
    }
    EXPECT_TRUE(child.found != NULL || message.box != NULL) << end.how;
    if (end.kill) {
      TerminateProcess(reader, 9);
    } else if (message.box != NULL) {
      PostMessageA(message.box, WM_COMMAND, IDOK, 0);
    } else if (child.found != NULL) {
      PostMessageA(child.found, WM_CLOSE, 0, 0);
    }
    const bool ended = WaitForSingleObject(reader, 30000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(reader, 0xDEAD);
    CloseHandle(reader);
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
