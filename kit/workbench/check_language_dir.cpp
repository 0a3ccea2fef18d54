// The language file of the checks, and its temporary directory.
#include "kit/workbench/check_language_dir.h"

#include <stdlib.h>
#include <string.h>

#include <sstream>

#include "kit/contract/guards.h"
#include "kit/shared/files.h"
#include "kit/workbench/check_list.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/language_template.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/plugin_resources.h"
#include "kit/workbench/verbs.h"

namespace {

const char kLanguageDirPrefix[] = "workbench-";

// A language file in which every text of the string table carries the check's mark, so a check
// can tell the file's texts from the built-in ones.
std::string MarkedLanguageFile(HMODULE module, const std::string& identity) {
  int texts = 0;
  std::istringstream lines(
      LanguageTemplate(module, identity, kCheckLanguage, StringTableIds(module), &texts));
  std::string line, file;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t equals = line.find('=');
    bool entry = !line.empty() && line[0] >= '0' && line[0] <= '9' && equals != std::string::npos;
    file += entry ? line.substr(0, equals + 1) + kCheckMark + line.substr(equals + 1) + "\r\n"
                  : line + "\r\n";
  }
  return file;
}

std::string TempDirectory() {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, temp);
  return n > 0 && n < MAX_PATH ? std::string(temp) : std::string(".\\");
}

}  // namespace

void RemoveLanguageDir(const std::string& dir) {
  DeleteFileA(PathInDirectory(dir, "workbench.lng").c_str());
  RemoveDirectoryA(dir.c_str());
}

namespace {

// A run that was killed cannot clean up after itself: the next run removes what it left.
void RemoveStaleLanguageDirs() {
  WIN32_FIND_DATAA found;
  std::string temp = TempDirectory();
  SearchGuard search(FindFirstFileA((temp + kLanguageDirPrefix + "*").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return;
  do {
    // Only the check's own folders, "workbench-PID": the other tools' folders of the temporary
    // folder share the prefix, and one may be empty for a moment while its process runs.
    const char* digits = found.cFileName + strlen(kLanguageDirPrefix);
    char* end = NULL;
    DWORD pid = strtoul(digits, &end, 10);
    if (end == digits || *end != '\0') continue;
    HANDLE owner = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (owner != NULL) {
      CloseHandle(owner);
      continue;
    }
    RemoveLanguageDir(temp + found.cFileName);
  } while (FindNextFileA(search.get(), &found));
}

}  // namespace

bool PrepareLanguageDir(const Arguments& arguments, std::string* language_dir,
                        std::string* no_identity) {
  const std::string& path = arguments.positional[0];
  HMODULE module = LoadLibraryExA(AbsolutePath(path).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (module == NULL) {
    ReportBadInput(arguments, "cannot load " + path + ": " + SystemMessage(GetLastError()));
    return false;
  }
  std::string identity = arguments.Value("--identity", PluginIdentity(module).c_str());
  std::string file = MarkedLanguageFile(module, identity);
  FreeLibrary(module);
  language_dir->clear();
  if (identity.empty()) {
    *no_identity = "the plug-in has no title (text " + std::to_string(kTextIdOffset + kTextTitle) +
                   ") to name its language files, and --identity is not given";
    return true;
  }
  RemoveStaleLanguageDirs();
  *language_dir = TempDirectory() + kLanguageDirPrefix + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(language_dir->c_str(), NULL);
  std::string error;
  if (!WriteWholeFile(PathInDirectory(*language_dir, "workbench.lng"), file.data(), file.size(),
                      &error)) {
    ReportBadInput(arguments, error);
    return false;
  }
  return true;
}
