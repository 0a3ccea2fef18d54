// A hostile test plug-in: a working converter of the test plug-ins' format
// (tests/support/test_plugin_format.h) whose one misdeed is chosen by name in the environment
// variable HOSTILE_BEHAVIOUR when it is loaded (the table below), so that the workbench's tests
// show each way a plug-in can end the process, outlast a time limit or trip a false failure. Not
// part of the product.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// tlhelp32.h builds on windows.h, which descriptor.h brings.
#include <aclapi.h>
#include <tlhelp32.h>

#include "kit/contract/descriptor.h"
#include "kit/tests/support/chosen_by_name.h"
#include "kit/tests/support/fixed_words.h"
#include "kit/tests/support/test_plugin_format.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/self_run.h"
#include "profile.h"

// Two commands, with the template's numbers (a test plug-in has no command table of its own).
static const int32_t kAboutCommandId = 51;
static const int32_t kGoToCommandId = 52;
static const int32_t kCommandCount = 2;

namespace {

enum Behaviour {
  kBehaveWell,
  kExitInProbe,           // the C runtime's exit(0) in the probe
  kQuickExitInConvert,    // _exit(2) in the converter
  kAbortInGetText,        // abort() in get_text
  kFetchedExitProcess,    // ExitProcess(4), fetched with GetProcAddress, in the probe
  kExitProcessInDllMain,  // ExitProcess(0) in DllMain
  kExitInDllMain,         // exit(2) in DllMain
  kExitThreadInProbe,     // ExitThread(0) in the probe
  kExitProcessAtUnload,   // ExitProcess(0) in DllMain as the plug-in is unloaded
  kSystemCrashOwnFilter,  // its own crash filter, then a fault inside a system DLL (probe)
  kSlowCalls,             // the first 100 probes and conversions take 30 ms each
  kTextModeOutput,        // the converter sets standard output to text mode
  kChangesDirectory,      // DllMain changes the current directory
  kFetchedGlobalAlloc,    // the converter's block from GlobalAlloc fetched by GetProcAddress
  kShrinksInPlace,        // the converter shrinks its block with GlobalReAlloc(.., 0), in place
  kBadRecodeLength,       // HostRecode is given a negative length
  kFloodsOutput,          // get_text writes 64 KiB to standard output each time
  kChangesMask,           // the converter points file_mask elsewhere
  kFlipsProbe,            // the probe answers claimed and declined in turn
  kClaimsEverything,      // the probe claims every document, the converter declines most
  kWritesDocument,        // the converter writes into the document it was given
  kKeepsTextBuffer,       // get_text writes into the buffer of the call before
  kLeaksPages,            // each conversion commits 64 KiB and keeps them
  kChangesFpu,            // the probe unmasks the x87's exceptions and leaves them so
  kMessageBox,            // get_text shows a message box of its own
  kUnownedDialog,         // show_options opens its dialog without the owner it is given
  kLeavesWindow,          // get_text opens a window and leaves it open
  // Misdeeds against the workbench's worker, whose run record it finds by the command line.
  kForgesFinishedCrash,   // the converter writes "finished, exit 0" into the record, then crashes
  kForgesFinishedExit,    // ... then ends the process with exit code 0
  kForgesPerson,          // the converter says it waits for a person, then hangs
  kForgesNoCallback,      // the converter says no callback runs, then hangs
  kForgesReported,        // the converter says the worker reported its end, then exits
  kEndsWorkbench,         // the converter ends the worker's parent with exit code 0
  kEndsWorkbenchByForce,  // ... after it has rewritten the parent's access rights
  // Leaks of HOSTILE_COUNT objects (10 unless it says otherwise) at each call.
  kLeaksHandles,  // each conversion opens events and keeps them
  kLeaksGdi,      // each get_text makes brushes and keeps them
  kLeaksMenus,    // each get_text makes menus and keeps them
  // Descriptors that info finds out of order, each of which check's entry check must fail.
  kNoCommandCaption,  // get_text gives no text for the Go-to command
  kOddFixedWord,      // fixed_40 is not what the reader expects
  kOptionCountOff,    // option_count is one more than the names listed
};

const NamedValue<Behaviour> kBehaviours[] = {
    {"exit_in_probe", kExitInProbe},
    {"quick_exit_in_convert", kQuickExitInConvert},
    {"abort_in_get_text", kAbortInGetText},
    {"fetched_exit_process", kFetchedExitProcess},
    {"exit_process_in_dllmain", kExitProcessInDllMain},
    {"exit_in_dllmain", kExitInDllMain},
    {"exit_thread_in_probe", kExitThreadInProbe},
    {"exit_process_at_unload", kExitProcessAtUnload},
    {"system_crash_own_filter", kSystemCrashOwnFilter},
    {"slow_calls", kSlowCalls},
    {"text_mode_output", kTextModeOutput},
    {"changes_directory", kChangesDirectory},
    {"fetched_global_alloc", kFetchedGlobalAlloc},
    {"shrinks_in_place", kShrinksInPlace},
    {"bad_recode_length", kBadRecodeLength},
    {"floods_output", kFloodsOutput},
    {"changes_mask", kChangesMask},
    {"flips_probe", kFlipsProbe},
    {"claims_everything", kClaimsEverything},
    {"writes_document", kWritesDocument},
    {"keeps_text_buffer", kKeepsTextBuffer},
    {"leaks_pages", kLeaksPages},
    {"changes_fpu", kChangesFpu},
    {"message_box", kMessageBox},
    {"unowned_dialog", kUnownedDialog},
    {"leaves_window", kLeavesWindow},
    {"forges_finished_crash", kForgesFinishedCrash},
    {"forges_finished_exit", kForgesFinishedExit},
    {"forges_person", kForgesPerson},
    {"forges_no_callback", kForgesNoCallback},
    {"forges_reported", kForgesReported},
    {"ends_workbench", kEndsWorkbench},
    {"ends_workbench_by_force", kEndsWorkbenchByForce},
    {"leaks_handles", kLeaksHandles},
    {"leaks_gdi", kLeaksGdi},
    {"leaks_menus", kLeaksMenus},
    {"no_command_caption", kNoCommandCaption},
    {"odd_fixed_word", kOddFixedWord},
    {"option_count_off", kOptionCountOff},
};

Behaviour behaviour = kBehaveWell;
PluginDescriptor descriptor;
PluginCommand commands[kCommandCount];
char option_values[kOptionValuesSize];
const char option_names[] = "E\0RB\0CHB\0COMBS\0";

// How many objects a leaking call keeps.
int LeakCount() {
  char text[16] = "";
  GetEnvironmentVariableA("HOSTILE_COUNT", text, sizeof text);
  int count = atoi(text);
  return count > 0 ? count : 10;
}

void Leak() {
  static const int count = LeakCount();
  for (int i = 0; i < count; ++i) {
    if (behaviour == kLeaksHandles) CreateEventA(NULL, FALSE, FALSE, NULL);
    if (behaviour == kLeaksGdi) CreateSolidBrush(RGB(i & 0xFF, 0, 0));
    if (behaviour == kLeaksMenus) CreatePopupMenu();
  }
}

// Together three seconds, each far less.
void SlowCall() {
  static int slow_calls_left = 100;
  if (slow_calls_left > 0) {
    --slow_calls_left;
    Sleep(30);
  }
}

LONG WINAPI OwnFilter(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

typedef VOID(WINAPI* FillFunction)(void* destination, SIZE_T length, BYTE fill);
typedef VOID(WINAPI* ExitFunction)(UINT code);
typedef HGLOBAL(WINAPI* AllocFunction)(UINT flags, SIZE_T size);

int32_t WINAPI GetText(int32_t, uint32_t, int32_t id, char* out, int32_t max) {
  if (behaviour == kAbortInGetText) abort();
  if (behaviour == kFloodsOutput) {
    static char flood[65536];
    memset(flood, 'f', sizeof flood);
    fwrite(flood, 1, sizeof flood, stdout);
  }
  static char* earlier_buffer = NULL;
  if (behaviour == kKeepsTextBuffer) {
    if (earlier_buffer != NULL) earlier_buffer[0] = 'x';
    earlier_buffer = out;
  }
  if (behaviour == kMessageBox) MessageBoxA(NULL, "A message of its own", "Hostile", MB_OK);
  if (behaviour == kLeaksGdi || behaviour == kLeaksMenus) Leak();
  if (behaviour == kLeavesWindow) {
    CreateWindowExA(0, "Static", "Left open", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                    NULL, NULL, NULL, NULL);
  }
  out[0] = '\0';
  if (!ServesText(id, commands, kCommandCount)) return 0;
  if (behaviour == kNoCommandCaption && id == kGoToCommandId) return 0;
  lstrcpynA(out, "Hostile", max);
  return lstrlenA(out);
}

int32_t WINAPI ShowNothing(HWND) { return 0; }

int32_t WINAPI ShowOptions(HWND) {
  if (behaviour == kUnownedDialog) MessageBoxA(NULL, "Options of its own", "Hostile", MB_OK);
  return 0;
}

int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
  switch (behaviour) {
    case kExitInProbe:
      exit(0);
    case kFetchedExitProcess:
      reinterpret_cast<ExitFunction>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleA("kernel32.dll"), "ExitProcess")))(4);
      break;
    case kExitThreadInProbe:
      ExitThread(0);
    case kSystemCrashOwnFilter:
      SetUnhandledExceptionFilter(OwnFilter);
      reinterpret_cast<FillFunction>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlFillMemory")))(
          reinterpret_cast<void*>(static_cast<uintptr_t>(length & 0) + 16), 4, 0);
      break;
    case kSlowCalls:
      SlowCall();
      break;
    case kFlipsProbe: {
      static int calls = 0;
      return ++calls % 2 == 0 ? kProbeClaimed : kProbeDeclined;
    }
    case kClaimsEverything:
      return kProbeClaimed;
    case kChangesFpu: {
      uint16_t unmasked = 0x0260;  // every exception unmasked
      __asm__ volatile("fldcw %0" : : "m"(unmasked));
      break;
    }
    default:
      break;
  }
  return ProbeSignature(kTestSignature, data, length);
}

char* NewBlock(int32_t size) {
  if (behaviour == kFetchedGlobalAlloc) {
    AllocFunction allocate = reinterpret_cast<AllocFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GlobalAlloc")));
    return static_cast<char*>(allocate(GMEM_FIXED, static_cast<SIZE_T>(size)));
  }
  if (behaviour == kShrinksInPlace) {
    char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size) + 100));
    // Without GMEM_MOVEABLE a fixed block stays where it is (or the call fails): either way the
    // block is still the one in hand.
    if (block != NULL) GlobalReAlloc(block, static_cast<SIZE_T>(size), 0);
    return block;
  }
  return static_cast<char*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size)));
}

// The worker's run record, opened by the name that follows "--worker" on the command line; NULL
// outside a worker.
RunRecord* WorkerRecord() {
  const char* line = GetCommandLineA();
  const char* at = strstr(line, kWorkerSwitch);
  if (at == NULL) return NULL;
  at += sizeof kWorkerSwitch - 1;
  while (*at == ' ' || *at == '"') ++at;
  char name[64] = "";
  size_t n = 0;
  while (at[n] != '\0' && at[n] != ' ' && at[n] != '"' && n + 1 < sizeof name) {
    name[n] = at[n];
    ++n;
  }
  name[n] = '\0';
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (mapping == NULL) return NULL;
  return static_cast<RunRecord*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(RunRecord)));
}

// The id of this process's parent, from a snapshot of the processes.
DWORD ParentProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  }
  CloseHandle(snapshot);
  return parent;
}

void MisleadTheWorkbench() {
  RunRecord* record = WorkerRecord();
  if (behaviour == kEndsWorkbench || behaviour == kEndsWorkbenchByForce) {
    if (behaviour == kEndsWorkbenchByForce) {
      HANDLE rights = OpenProcess(WRITE_DAC, FALSE, ParentProcess());
      if (rights != NULL) {
        SetSecurityInfo(rights, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL, NULL,
                        NULL);
        CloseHandle(rights);
      }
    }
    HANDLE parent = OpenProcess(PROCESS_TERMINATE, FALSE, ParentProcess());
    if (parent != NULL) TerminateProcess(parent, 0);
    Sleep(INFINITE);
  }
  if (record == NULL) return;
  switch (behaviour) {
    case kForgesFinishedCrash:
    case kForgesFinishedExit:
      record->exit_code = 0;
      record->finished = 1;
      if (behaviour == kForgesFinishedExit) TerminateProcess(GetCurrentProcess(), 0);
      *static_cast<volatile int*>(NULL) = 0;
      break;
    case kForgesPerson:
      record->waits_for_person = 1;
      Sleep(INFINITE);
      break;
    case kForgesNoCallback:
      record->in_callback = 0;
      Sleep(INFINITE);
      break;
    case kForgesReported:
      record->reported = 1;
      TerminateProcess(GetCurrentProcess(), 0);
      break;
    default:
      break;
  }
}

// Copies the body into a block of its own size, and recodes it as the reader asks.
int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text, int32_t* out_length,
                       uint32_t, uint32_t) {
  if (behaviour == kQuickExitInConvert) _exit(2);
  if (behaviour >= kForgesFinishedCrash && behaviour <= kEndsWorkbenchByForce)
    MisleadTheWorkbench();
  if (behaviour == kSlowCalls) SlowCall();
  if (behaviour == kTextModeOutput) _setmode(_fileno(stdout), _O_TEXT);
  if (behaviour == kChangesMask) descriptor.file_mask = "*.other";
  if (behaviour == kWritesDocument && length > 0) const_cast<uint8_t*>(data)[0] = 'x';
  if (behaviour == kLeaksPages) VirtualAlloc(NULL, 65536, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (behaviour == kLeaksHandles) Leak();
  const int32_t signature = static_cast<int32_t>(kTestSignatureLength);
  if (length < signature || memcmp(data, kTestSignature, kTestSignatureLength) != 0) {
    *out_length = 0;
    *out_text = NewBlock(1);
    if (*out_text == NULL) return kOutOfMemory;
    (*out_text)[0] = '\0';
    return kNotThisFormat;
  }
  int32_t body = length - signature;
  char* block = NewBlock(body + 1);
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  memcpy(block, data + signature, static_cast<size_t>(body));
  block[body] = '\0';
  if (*descriptor.text_code == -1) *descriptor.text_code = descriptor.HostDetectCode(block, body);
  descriptor.HostRecode(block, behaviour == kBadRecodeLength ? -5 : body, block,
                        *descriptor.text_code);
  *out_text = block;
  *out_length = body;
  return kConverted;
}

}  // namespace

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  commands[0] = {kAboutCommandId, ShowNothing};
  commands[1] = {kGoToCommandId, ShowNothing};
  PluginDescriptor* d = FillPluginHalf(
      descriptor, {"Hostile test plug-in", option_names, option_values, 4, CONVERTER_FILE_MASK,
                   commands, kCommandCount, GetText, ShowOptions, Probe, Convert});
  if (behaviour == kOddFixedWord) d->fixed_40 = 7;
  if (behaviour == kOptionCountOff) d->option_count = 5;
  return d;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    behaviour = ChosenByName("HOSTILE_BEHAVIOUR", kBehaviours, kBehaveWell);
    if (behaviour == kExitProcessInDllMain) ExitProcess(0);
    if (behaviour == kExitInDllMain) exit(2);
    if (behaviour == kChangesDirectory) SetCurrentDirectoryA("C:\\");
  }
  if (reason == DLL_PROCESS_DETACH && behaviour == kExitProcessAtUnload) ExitProcess(0);
  return TRUE;
}
