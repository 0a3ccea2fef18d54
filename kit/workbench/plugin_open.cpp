// Opening a plug-in: the file looked at first, without running any of its code, so that each
// reason it cannot be loaded gets a message of its own; then DllMain and the entry, guarded.
#include "kit/workbench/plugin_open.h"

#include <stdio.h>

#include "kit/contract/guards.h"
#include "kit/contract/path_join.h"
#include "kit/shared/files.h"
#include "kit/workbench/call_audit.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/verbs.h"

namespace {

// What the file's headers say against loading it as a 32-bit plug-in; "" when nothing.
std::string HeaderProblem(const std::string& path) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) return SystemMessage(GetLastError());
  char head[4096] = {};
  DWORD got = 0;
  ReadFile(file.get(), head, sizeof head, &got, NULL);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(head);
  if (got < sizeof(IMAGE_DOS_HEADER) || dos->e_magic != IMAGE_DOS_SIGNATURE) {
    return "not a Windows DLL (no MZ header)";
  }
  LONG at = dos->e_lfanew;
  if (at < 0 || static_cast<DWORD>(at) + sizeof(IMAGE_NT_HEADERS32) > got) {
    return "not a Windows DLL (no PE header)";
  }
  const IMAGE_NT_HEADERS32* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(head + at);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return "not a Windows DLL (no PE header)";
  if (nt->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64) {
    return "a 64-bit DLL; the reader loads 32-bit plug-ins only";
  }
  if (nt->FileHeader.Machine != IMAGE_FILE_MACHINE_I386) return "not a 32-bit x86 DLL";
  if ((nt->FileHeader.Characteristics & IMAGE_FILE_DLL) == 0) return "a program, not a DLL";
  return "";
}

// The image mapped without resolving its imports or running DllMain, for reading its tables.
class MappedImage {
 public:
  explicit MappedImage(const std::string& path)
      : module_(LoadLibraryExA(path.c_str(), NULL, DONT_RESOLVE_DLL_REFERENCES)) {}
  ~MappedImage() {
    if (module_ != NULL) FreeLibrary(module_);
  }
  MappedImage(const MappedImage&) = delete;
  MappedImage& operator=(const MappedImage&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// The entry must be exported under its plain name; a stdcall name left decorated is the usual
// slip (an export without a .def file).
std::string ExportProblem(HMODULE image) {
  if (GetProcAddress(image, kEntryName) != NULL) return "";
  for (const std::string& decorated :
       {std::string("_") + kEntryName + "@0", std::string(kEntryName) + "@0"}) {
    if (GetProcAddress(image, decorated.c_str()) != NULL) {
      return "exports only the decorated name " + decorated + ", not " + kEntryName +
             " (export it through a .def file)";
    }
  }
  return std::string("exports no ") + kEntryName;
}

// The first DLL that the image imports and that cannot be found on the search path.
std::string MissingDependency(HMODULE image) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(image);
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return "";
  for (const IMAGE_IMPORT_DESCRIPTOR* d =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    const char* name = reinterpret_cast<const char*>(base + d->Name);
    char found[MAX_PATH];
    if (SearchPathA(NULL, name, NULL, MAX_PATH, found, NULL) == 0) return name;
  }
  return "";
}

// Why LoadLibrary failed, in the plug-in author's terms.
std::string LoadFailure(const std::string& path, DWORD code, int* exit_code) {
  *exit_code = kExitBadInput;
  if (code == ERROR_DLL_INIT_FAILED) {
    *exit_code = kExitFindings;
    return "its DllMain returned FALSE, so the DLL refuses to load";
  }
  if (code == ERROR_MOD_NOT_FOUND || code == ERROR_PROC_NOT_FOUND) {
    MappedImage image(path);
    std::string missing = image.get() != NULL ? MissingDependency(image.get()) : "";
    if (!missing.empty()) return "it needs " + missing + ", which is not found";
  }
  return SystemMessage(code);
}

}  // namespace

// The count includes the NUL, as the buffers of MAX_PATH characters must hold it.
std::string PathLengthProblem(const std::string& path) {
  if (path.size() < MAX_PATH) return "";
  return "path too long for the plug-in (" + std::to_string(path.size() + 1) + " of " +
         std::to_string(MAX_PATH) + " characters)";
}

bool CheckLanguageOptions(const Arguments& arguments) {
  if (arguments.Has("--lang-dir") != arguments.Has("--lang")) {
    ReportBadInput(arguments, "--lang-dir and --lang go together");
    return false;
  }
  if (!arguments.Has("--lang")) return true;
  const std::string dir = arguments.Value("--lang-dir");
  std::string problem = LanguageDirProblem(dir);
  if (problem.empty() && !IsDirectory(dir)) problem = "no such directory";
  // The plug-in's own search would open the device and wait on it: the directory's fault, not
  // the plug-in's hang.
  std::string device = problem.empty() ? DeviceNamedLanguageFile(dir) : "";
  if (!device.empty()) {
    problem = "holds " + device + ", which names a device: the plug-in's search would open it";
  }
  if (problem.empty()) return true;
  ReportBadInput(arguments, "--lang-dir " + dir + ": " + problem);
  return false;
}

int OpenModule(const Arguments& arguments, const std::string& path, StandInReader* reader) {
  // A name too long for the loader is said as such, not as a file that is not there.
  const std::string full = AbsolutePath(path);
  std::string problem = PathLengthProblem(full.size() > path.size() ? full : path);
  if (!problem.empty()) return ReportBadInput(arguments, "cannot load " + path + ": " + problem);
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return ReportBadInput(arguments, "no such plug-in file: " + path);
  }
  problem = HeaderProblem(full);
  if (problem.empty()) {
    MappedImage image(full);
    problem = image.get() != NULL ? ExportProblem(image.get()) : "";
  }
  if (!problem.empty()) return ReportBadInput(arguments, "cannot load " + path + ": " + problem);
  // A DLL that needs a missing DLL must not stop the run with a message box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (!reader->LoadModule(full)) {
    int code = kExitBadInput;
    std::string why = reader->load_error_code() != 0
                          ? LoadFailure(full, reader->load_error_code(), &code)
                          : reader->error();
    ReportBadInput(arguments, "cannot load " + path + ": " + why);
    return code;
  }
  return kExitOk;
}

int OpenPlugin(const Arguments& arguments, StandInReader* reader) {
  if (!CheckLanguageOptions(arguments)) return kExitBadInput;
  int code = OpenModule(arguments, arguments.positional[0], reader);
  if (code != kExitOk) return code;
  bool called = false;
  {
    InCallback in(kEntryName);
    called = reader->CallEntry();
  }
  if (!called) {
    ReportBadInput(arguments, reader->error());
    return kExitFindings;
  }
  if (arguments.Has("--lang-dir")) {
    reader->language_dir = arguments.Value("--lang-dir");
    reader->language_name = arguments.Value("--lang");
    reader->use_language_file = 1;
    reader->FillReaderHalf();
  }
  StartCallAudit(reader->descriptor());
  return kExitOk;
}

// The plug-in searches DIR\*.lng with the directory as the reader names it.
std::string LanguageDirProblem(const std::string& dir) {
  const char kPattern[] = "*.lng";
  char pattern[MAX_PATH];
  if (JoinPath(dir.c_str(), kPattern, pattern, MAX_PATH)) return "";
  return PathLengthProblem(dir + "\\" + kPattern);
}

bool HasCallback(const Arguments& arguments, const void* callback, const char* name) {
  if (callback != NULL) return true;
  fprintf(stderr, "workbench %s: the plug-in has no %s callback (its slot is null)\n",
          arguments.verb->name, name);
  return false;
}
