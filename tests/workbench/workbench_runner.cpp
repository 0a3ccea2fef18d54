// The child-process runner for the workbench tests.
#include "tests/workbench/workbench_runner.h"

#include "base/guards.h"
#include "tools/reader/output_capture.h"
#include "tools/reader/stand_in_reader.h"

// Runs the workbench that lies beside the test program and hands back its exit code and both
// output streams, and gives the tests temporary files to feed it. RunWorkbench captures output in
// files, so the child cannot block on a full pipe while the runner waits for it to end.
// ScratchDirectory keeps a list of the paths given out by Write and Path, and its destructor
// deletes them.
std::string BesideTests(const char* name) { return PathBesideProgram(name); }

WorkbenchRun RunWorkbench(const std::vector<std::string>& arguments) {
  WorkbenchRun run;
  std::string line = "\"" + BesideTests("workbench.exe") + "\"";
  // Quotes keep a path with spaces together as one argument.
  for (const std::string& argument : arguments) line += " \"" + argument + "\"";
  FileGuard out(OpenCaptureFile("wbo"));
  FileGuard err(OpenCaptureFile("wbe"));
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(NULL, &line[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
    run.err = "cannot start " + line;
    return run;
  }
  // A hung workbench is ended after five minutes, and the test then sees 0xDEAD as its exit code.
  // TerminateProcess returns before the process is gone, hence the second wait ahead of
  // GetExitCodeProcess.
  if (WaitForSingleObject(process.hProcess, 300000) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 0xDEAD);
    WaitForSingleObject(process.hProcess, 5000);
  }
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  run.out = ReadWholeFile(out.get());
  run.err = ReadWholeFile(err.get());
  return run;
}

ScratchDirectory::ScratchDirectory() {
  char directory[MAX_PATH], path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, "wbt", 0, path);  // a unique name, taken over by the directory
  // GetTempFileNameA, given 0, creates an empty file to reserve the name; it must go before a
  // directory can take that name.
  DeleteFileA(path);
  CreateDirectoryA(path, NULL);
  path_ = path;
}

ScratchDirectory::~ScratchDirectory() {
  // RemoveDirectoryA only removes an empty directory, so each file in it has to be on the list. A
  // path listed twice or never created just makes DeleteFileA fail, without harm.
  for (const std::string& file : files_) DeleteFileA(file.c_str());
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
  // A file that cannot be opened reads as empty, the same as an empty file.
  if (file.get() == INVALID_HANDLE_VALUE) return "";
  return ReadWholeFile(file.get());
}
