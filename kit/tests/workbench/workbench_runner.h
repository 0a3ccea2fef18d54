// Runs workbench.exe, which the build puts beside the test program, as a child process and keeps
// its exit code and both output streams; and writes fixture files into a scratch directory.
#ifndef KIT_TESTS_WORKBENCH_WORKBENCH_RUNNER_H
#define KIT_TESTS_WORKBENCH_WORKBENCH_RUNNER_H

#include <windows.h>

#include <string>
#include <vector>

struct WorkbenchRun {
  DWORD exit_code = 0xFFFFFFFF;
  std::string out;
  std::string err;
};

// `arguments`, in UTF-8, are quoted one by one. With `watchdog_seconds`, the workbench's watchdog
// gives up after so many seconds instead of its default. The run is ended after 300 seconds.
WorkbenchRun RunWorkbench(const std::vector<std::string>& arguments, int watchdog_seconds = 0);

// A file beside the test program (the plug-ins, the workbench).
std::string BesideTests(const char* name);

// A fresh scratch directory for one test, removed with its files by the destructor.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  // Writes `bytes` into the file `name` and gives its path.
  std::string Write(const std::string& name, const std::string& bytes);
  // The path of `name`, to be written by someone else and removed with the directory.
  std::string Path(const std::string& name);

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Starts reader.exe beside the tests with `arguments`, each quoted, as a person starts it; its
// process handle, which the caller closes, or NULL when it does not start.
HANDLE StartReader(const std::vector<std::string>& arguments);

// A window's caption.
std::string CaptionOf(HWND window);

// A child process's main window, its one top-level window with a menu bar, found by EnumWindows
// with MatchChildWindow: `found` stays NULL until it is there.
struct ChildWindow {
  DWORD process_id;
  HWND found;
};
BOOL CALLBACK MatchChildWindow(HWND window, LPARAM context);

// The bytes of a file.
std::string ReadFileBytes(const std::string& path);

// The names of the shipped samples that `mask` matches, in the folder `samples` beside the tests.
std::vector<std::string> SampleNames(const std::string& mask);

// True when `text` holds `part`.
inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Whether the report's last line says that every check passed, whatever their number.
inline bool EveryCheckPassed(const std::string& report) {
  size_t at = report.rfind(" checks: ");
  size_t line = report.rfind('\n', at);
  if (at == std::string::npos) return false;
  std::string count = report.substr(line == std::string::npos ? 0 : line + 1,
                                    at - (line == std::string::npos ? 0 : line + 1));
  return !count.empty() && Has(report, "\n" + count + " checks: " + count + " passed, 0 failed\n");
}

#endif
