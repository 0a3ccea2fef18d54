// Loading, files, console texts, crashes and hangs.
#include "tools/workbench/session.h"

#include <stdio.h>

#include "base/guards.h"

// Set by InstallCrashReport and read by the crash and watchdog reports. The pointer is kept, not
// the text, so the text must outlive them.
static const char* verb_name = "";

bool CheckLanguageOptions(const Arguments& arguments) {
  if (arguments.Has("--lang-dir") != arguments.Has("--lang")) {
    ReportBadInput(arguments, "--lang-dir and --lang go together");
    return false;
  }
  if (arguments.Has("--lang-dir") && !IsDirectory(arguments.Value("--lang-dir"))) {
    ReportBadInput(arguments, "no such directory: " + arguments.Value("--lang-dir"));
    return false;
  }
  return true;
}

// Needs a first positional argument. The options and the file are checked before Load, so bad
// input found there is reported without running any plug-in code.
bool OpenPlugin(const Arguments& arguments, StandInReader* reader) {
  if (!CheckLanguageOptions(arguments)) return false;
  const std::string& path = arguments.positional[0];
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ReportBadInput(arguments, "no such plug-in file: " + path);
    return false;
  }
  // A DLL that needs a missing DLL must not stop the run with a message box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  if (!reader->Load(FullPath(path))) {
    ReportBadInput(arguments, reader->error());
    return false;
  }
  if (arguments.Has("--lang-dir")) {
    reader->language_dir = arguments.Value("--lang-dir");
    reader->language_name = arguments.Value("--lang");
    reader->use_language_file = 1;
    reader->FillReaderHalf();
  }
  return true;
}

std::string FullPath(const std::string& path) {
  char full_path[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full_path, NULL);
  // For a path that is too long GetFullPathNameA returns the size it needs, so only a length under
  // MAX_PATH means that full_path was filled; otherwise the path comes back as given.
  return length > 0 && length < MAX_PATH ? std::string(full_path) : path;
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) {
    *error = "cannot read " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  // Reached only once the file is open, so a failed open leaves the caller's bytes as they were.
  bytes->clear();
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &got, NULL) && got > 0) {
    bytes->append(buffer, got);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
  // CREATE_ALWAYS empties an existing file at once, so a write that fails afterwards has already
  // lost the old contents.
  FileGuard file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  DWORD written = 0;
  if (file.get() == INVALID_HANDLE_VALUE ||
      !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL) ||
      written != bytes.size()) {
    *error = "cannot write " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it is ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string SystemMessage(DWORD code) {
  char text[512] = "";
  // IGNORE_INSERTS is needed because no arguments are passed; it leaves places such as %1 in the
  // text.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                 sizeof(text), NULL);
  std::string message = text;
  size_t insert = message.find("%1");  // the message's place for a file name
  if (insert != std::string::npos) message.replace(insert, 2, "the file");
  // The system's texts usually end in a full stop and a line break, which would stand before the
  // error number: "Access is denied.\r\n" becomes "Access is denied (error 5)".
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "system error";
  return message + " (error " + std::to_string(code) + ")";
}

std::string Shown(const std::string& text) {
  std::string shown = "\"";
  // The unsigned type keeps bytes from 128 up out of the c < 32 test, where a signed char would be
  // negative, so they are shown unchanged.
  for (unsigned char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\\' || c == '"') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 32 || c == 127) {
      char hex[8];
      snprintf(hex, sizeof(hex), "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "\"";
}

std::string DescribeAddress(const void* address) {
  char text[MAX_PATH + 32];
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  // The lookup adds no reference to the module, so there is none to release. A module handle is
  // its load address: 0x10001234 in a DLL loaded at 0x10000000 gives +0x1234 after the file name.
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module) &&
      GetModuleFileNameA(module, path, MAX_PATH) > 0) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
      if (*p == '\\' || *p == '/') name = p + 1;
    }
    snprintf(text, sizeof(text), "%s+0x%lx", name,
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address) -
                                        reinterpret_cast<uintptr_t>(module)));
  } else {
    snprintf(text, sizeof(text), "0x%08lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
  }
  return text;
}

static LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  // Output printed before the crash goes out ahead of the report.
  fflush(stdout);
  fprintf(stderr, "workbench %s: crash: exception 0x%08lX at %s\n", verb_name,
          static_cast<unsigned long>(record->ExceptionCode),
          DescribeAddress(record->ExceptionAddress).c_str());
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    fprintf(stderr, "workbench %s: the code %s address 0x%08lx\n", verb_name,
            record->ExceptionInformation[0] == 1 ? "wrote to" : "read from",
            static_cast<unsigned long>(record->ExceptionInformation[1]));
  }
  fflush(stderr);
  // Ending the process here with code 3 keeps the exception from going on to the system's own
  // handling.
  ExitProcess(3);
  return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashReport(const char* verb) {
  verb_name = verb;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(ReportCrash);
}

// Knows nothing of the work itself: if the process still runs when the sleep is over, it is
// reported as hung and ended with code 4.
static DWORD WINAPI Watch(void* seconds) {
  Sleep(static_cast<DWORD>(reinterpret_cast<uintptr_t>(seconds)) * 1000);
  fflush(stdout);
  fprintf(stderr, "workbench %s: no answer after %lu s: the plug-in hangs\n", verb_name,
          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(seconds)));
  fflush(stderr);
  ExitProcess(4);
  return 0;
}

// The seconds travel in the pointer value itself, so no memory has to outlive this call. Closing
// the handle does not stop the thread.
void StartWatchdog(uint32_t seconds) {
  HANDLE thread =
      CreateThread(NULL, 0, Watch, reinterpret_cast<void*>(uintptr_t{seconds}), 0, NULL);
  if (thread != NULL) CloseHandle(thread);
}
