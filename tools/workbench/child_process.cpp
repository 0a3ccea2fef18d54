// The workbench's own command line for a child.
#include "tools/workbench/child_process.h"

#include <windows.h>

ChildRun RunThisProgram(const std::vector<std::string>& arguments, uint32_t timeout_seconds) {
  char program[MAX_PATH];
  GetModuleFileNameA(NULL, program, MAX_PATH);
  std::string line = std::string("\"") + program + "\"";
  for (const std::string& argument : arguments) line += " \"" + argument + "\"";
  // The arguments came in ANSI and go out as the same characters.
  std::wstring wide(line.size() + 1, L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return RunChildProcess(wide, timeout_seconds, true);
}
