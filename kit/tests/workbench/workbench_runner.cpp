// The child-process runner for the workbench tests.
#include "kit/tests/workbench/workbench_runner.h"

#include "kit/contract/guards.h"
#include "kit/reader/child_process.h"
#include "kit/reader/output_capture.h"
#include "kit/reader/stand_in_reader.h"
#include "kit/shared/command_line.h"

// Starts the programs under test, gives them files to work on and reads back what they leave.
// RunWorkbench waits for its child and returns the output, while StartReader returns at once with
// a process handle, and MatchChildWindow picks out a window of a given process. ScratchDirectory
// remembers the paths it hands out and deletes them at its end. RunWorkbench changes the
// environment of the test process itself, so runs must not overlap within one process.
std::string BesideTests(const char* name) { return PathBesideProgram(name); }

// The command line goes out in UTF-16, so that an argument the ANSI code page cannot hold reaches
// the workbench as it is.
static std::wstring Wide(const std::string& utf8) {
  // Large enough, since no UTF-8 text needs more UTF-16 units than it has bytes; the extra one is
  // for the terminator.
  std::wstring wide(utf8.size() + 1, L'\0');
  int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  // The count includes the terminator, so "ab" gives 3 and is cut to 2. A failed conversion gives
  // 0 and an empty string.
  wide.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return wide;
}

WorkbenchRun RunWorkbench(const std::vector<std::string>& arguments, int watchdog_seconds) {
  std::string line = QuoteArgument(BesideTests("workbench.exe"));
  for (const std::string& argument : arguments) line += " " + QuoteArgument(argument);
  // The child inherits this variable. Zero or less removes it, so a value set outside does not
  // reach the workbench.
  SetEnvironmentVariableA("WORKBENCH_TIMEOUT",
                          watchdog_seconds > 0 ? std::to_string(watchdog_seconds).c_str() : NULL);
  ChildRun child = RunChildProcess(Wide(line), 300);
  SetEnvironmentVariableA("WORKBENCH_TIMEOUT", NULL);
  WorkbenchRun run;
  // A value that the tests do not expect as an exit code, so a failed start is not taken for an
  // answer.
  run.exit_code = child.started ? child.exit_code : 0xFFFFFFFF;
  run.out = child.out;
  run.err = child.started ? child.err : "cannot start " + line + ": " + child.error;
  return run;
}

ScratchDirectory::ScratchDirectory() {
  char directory[MAX_PATH], path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, "wbt", 0, path);  // a unique name, taken over by the directory
  // GetTempFileNameA has created a file of that name, which would make CreateDirectoryA fail.
  DeleteFileA(path);
  CreateDirectoryA(path, NULL);
  path_ = path;
}

ScratchDirectory::~ScratchDirectory() {
  for (const std::string& file : files_) DeleteFileA(file.c_str());
  // Removes only an empty directory, so files made there must have been named through Write or
  // Path.
  RemoveDirectoryA(path_.c_str());
}

std::string ScratchDirectory::Write(const std::string& name, const std::string& bytes) {
  std::string path = path_ + "\\" + name;
  FileGuard file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
  files_.push_back(path);
  return path;
}

std::string ScratchDirectory::Path(const std::string& name) {
  files_.push_back(path_ + "\\" + name);
  return files_.back();
}

std::string ReadFileBytes(const std::string& path) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) return "";
  return ReadFromStart(file.get());
}

HANDLE StartReader(const std::vector<std::string>& arguments) {
  std::string line = "\"" + PathBesideProgram("reader.exe") + "\"";
  for (const std::string& argument : arguments) line += " \"" + argument + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    return NULL;
  }
  CloseHandle(process.hThread);
  // The caller owns this handle and must close it.
  return process.hProcess;
}

std::string CaptionOf(HWND window) {
  char caption[512] = "";
  GetWindowTextA(window, caption, sizeof(caption));
  return caption;
}

BOOL CALLBACK MatchChildWindow(HWND window, LPARAM context) {
  ChildWindow* search = reinterpret_cast<ChildWindow*>(context);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  // Returning TRUE goes on to the next window. If none matches, found keeps the value the caller
  // gave it.
  if (process_id != search->process_id || GetMenu(window) == NULL) return TRUE;
  search->found = window;
  return FALSE;
}

std::vector<std::string> SampleNames(const std::string& mask) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((BesideTests("samples") + "\\" + mask).c_str(), &found);
  // No match gives an empty list, not an error.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}
