// The guard: one call into the plug-in at a time is watched. A crash (a vectored handler, and the
// unhandled-exception filter for faults in system code), an end of the process or of the thread
// (the plug-in's imports) or a hang (a watchdog thread that asks the window for an answer) sends
// the reader's thread to a landing that jumps back to where the call began. The frames in between
// are left as they are: the plug-in's, the system's (a dialog's loop) and the guard's own thin
// ones, none of which holds anything the reader needs back. The loader's calls (DllMain) run on a
// thread of their own instead, since the loader's lock cannot be left that way.
#include "kit/reader_app/plugin_guard.h"

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "kit/reader/import_patch.h"
#include "kit/reader/stand_in_reader.h"
#include "kit/shared/fault_kinds.h"

namespace {

enum CallState : LONG { kIdle, kRunning, kEnding };

// The call being watched. Written by CallPlugin and by whoever ends the call; read by the
// handlers, the replaced imports and the watchdog.
struct WatchedCall {
  DWORD thread_id = 0;
  HANDLE thread = NULL;  // the reader's thread, for the watchdog to stop and move
  HWND window = NULL;    // a window of the thread, which must go on answering
  const char* callback = "";
  jmp_buf jump;
  uintptr_t stack = 0;  // below the frame of the call's caller: where the landing runs
  EXCEPTION_REGISTRATION_RECORD* handlers = NULL;  // the thread's frame handlers at the call
  volatile LONG state = kIdle;
  volatile LONG generation = 0;    // counts the calls, so the watchdog acts on the one it saw
  volatile DWORD quiet_since = 0;  // the call's start, or the window's last answer
  char failure[768] = "";
};
WatchedCall watched;

// Written by InstallPluginGuard and GuardPluginModule.
DWORD hang_ms = 15000;
uintptr_t plugin_begin = 0, plugin_end = 0;  // the plug-in's image
char plugin_name[MAX_PATH] = "the plug-in";

// The plug-in's GMEM_FIXED blocks since ForgetPluginBlocks (the latest, when it takes many).
const int kFollowedBlocks = 256;
void* fresh_blocks[kFollowedBlocks];
int fresh_count = 0;

const char kReaderTitle[] = "Stand-in reader";

// The head of the thread's chain of frame handlers, at fs:[0] on this 32-bit system.
EXCEPTION_REGISTRATION_RECORD* FrameHandlers() {
  EXCEPTION_REGISTRATION_RECORD* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetFrameHandlers(EXCEPTION_REGISTRATION_RECORD* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// How long the message of a reader that ends stays up before it ends anyway, and when that is
// (0: the reader is not ending). Written by EndReader; read by the watchdog.
const DWORD kLastMessageMs = 20000;
volatile DWORD end_deadline = 0;
volatile int end_code = 0;

[[noreturn]] void EndNow() {
  // Not ExitProcess: that would call the plug-in's DllMain again, which may be what hangs.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(end_code));
  for (;;) Sleep(INFINITE);
}

void CALLBACK EndAtTimer(HWND, UINT, UINT_PTR, DWORD) { EndNow(); }

// The message goes to standard error and into a message box on this thread (a new thread could
// not start while the plug-in holds the loader's lock). The thread that holds the window or the
// lock may be stuck, and the box may wait on it once it is closed: so the reader ends when the box
// is closed or after kLastMessageMs, by a timer of the box's loop or by the watchdog.
[[noreturn]] void EndReader(const char* text, int code) {
  fprintf(stderr, "reader: %s\n", text);
  fflush(stderr);
  end_code = code;
  end_deadline = (GetTickCount() + kLastMessageMs) | 1;
  SetTimer(NULL, 0, kLastMessageMs, EndAtTimer);
  MessageBoxA(NULL, text, kReaderTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  EndNow();
}

// The loader's call of the moment, which runs on a worker thread of its own.
struct LoaderCall {
  PluginCallFunction call;
  void* context;
};
const char* volatile loader_callback = "";
volatile DWORD loader_thread_id = 0;

DWORD WINAPI RunLoaderCall(void* parameter) {
  const LoaderCall* work = static_cast<const LoaderCall*>(parameter);
  work->call(work->context);
  return 0;
}

bool InCallOnThisThread() {
  return watched.state == kRunning && watched.thread_id == GetCurrentThreadId();
}

// The module and offset of `address`, the plug-in by the name it was loaded as.
void DescribeAddress(const void* address, char* out, size_t size) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  HMODULE module = NULL;
  char path[MAX_PATH] = "";
  if (at >= plugin_begin && at < plugin_end) {
    snprintf(out, size, "%s+0x%lx", plugin_name, static_cast<unsigned long>(at - plugin_begin));
  } else if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                    GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCSTR>(address), &module) &&
             GetModuleFileNameA(module, path, MAX_PATH) > 0) {
    const char* slash = strrchr(path, '\\');
    snprintf(out, size, "%s+0x%lx", slash != NULL ? slash + 1 : path,
             static_cast<unsigned long>(at - reinterpret_cast<uintptr_t>(module)));
  } else {
    snprintf(out, size, "0x%08lx", static_cast<unsigned long>(at));
  }
}

void DescribeCrash(const EXCEPTION_RECORD* record, const char* callback, char* out, size_t size) {
  char where[MAX_PATH + 16];
  DescribeAddress(record->ExceptionAddress, where, sizeof where);
  int n = snprintf(out, size, "crash: exception 0x%08lX at %s in %s",
                   static_cast<unsigned long>(record->ExceptionCode), where, callback);
  if (n > 0 && static_cast<size_t>(n) < size &&
      record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    snprintf(out + n, size - n, " (the code %s address 0x%08lx)",
             record->ExceptionInformation[0] == 1 ? "wrote to" : "read from",
             static_cast<unsigned long>(record->ExceptionInformation[1]));
  }
}

// Where every ended call lands, on the stack below the frame of the call's caller: the thread's
// frame handlers as they were at the call, then back into CallPlugin.
[[noreturn]] void Land() {
  SetFrameHandlers(watched.handlers);
  longjmp(watched.jump, 1);
}

// The thread goes on at the landing, as if called there.
void SendToLanding(CONTEXT* context) {
  context->Esp = static_cast<DWORD>(((watched.stack - 64) & ~static_cast<uintptr_t>(15)) - 4);
  context->Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(Land));
}

LONG WINAPI FirstChance(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (!IsFatalException(record->ExceptionCode) || !InCallOnThisThread() ||
      IsInSystemModule(record->ExceptionAddress)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  DescribeCrash(record, watched.callback, watched.failure, sizeof watched.failure);
  watched.state = kEnding;
  SendToLanding(exception->ContextRecord);
  return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI LastChance(EXCEPTION_POINTERS* exception) {
  if (InCallOnThisThread()) {
    DescribeCrash(exception->ExceptionRecord, watched.callback, watched.failure,
                  sizeof watched.failure);
    watched.state = kEnding;
    SendToLanding(exception->ContextRecord);
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  // Under the loader lock, or in the reader's own code.
  char text[1024];
  char crash[768];
  DescribeCrash(exception->ExceptionRecord,
                GetCurrentThreadId() == loader_thread_id ? loader_callback : "the reader", crash,
                sizeof crash);
  snprintf(text, sizeof text, "The reader ends: %s.", crash);
  EndReader(text, kReaderEndedByCrash);
}

// The plug-in ended `what` inside the call: the call ends there.
[[noreturn]] void EndCall(const char* what, unsigned code) {
  snprintf(watched.failure, sizeof watched.failure, "the plug-in ended %s (exit code %u) in %s",
           what, code, watched.callback);
  watched.state = kEnding;
  Land();
}

void WINAPI PluginExitProcess(UINT code) {
  if (InCallOnThisThread()) EndCall("the process", code);
  char text[256];
  snprintf(text, sizeof text, "The reader ends: the plug-in ended the process (exit code %u) %s%s.",
           code, GetCurrentThreadId() == loader_thread_id ? "in " : "outside any call",
           GetCurrentThreadId() == loader_thread_id ? loader_callback : "");
  EndReader(text, kReaderEndedByCrash);
}

BOOL WINAPI PluginTerminateProcess(HANDLE process, UINT code) {
  if (GetProcessId(process) == GetCurrentProcessId()) PluginExitProcess(code);
  return TerminateProcess(process, code);
}

void WINAPI PluginExitThread(DWORD code) {
  if (InCallOnThisThread()) EndCall("the reader's thread", code);
  ExitThread(code);
}

// The C runtime's functions that end the process, as the plug-in imports them: the call ends
// before the runtime runs the reader's exit handlers or takes its exit lock.
void __cdecl PluginExit(int code) {
  if (InCallOnThisThread()) EndCall("the process", static_cast<unsigned>(code));
  PluginExitProcess(static_cast<UINT>(code));
}

void __cdecl PluginAbort() { PluginExit(3); }

// The C runtime ends the process through these, also when the plug-in reached it some other way.
// Inside a call the runtime has run the reader's exit handlers by then: the reader cannot go on,
// and says why. Outside a call it is the reader's own end.
[[noreturn]] void EndAfterRuntimeExit(unsigned code) {
  char text[512];
  snprintf(text, sizeof text,
           "The reader ends: the plug-in ended the process (exit code %u) in %s.", code,
           watched.callback);
  EndReader(text, kReaderEndedByCrash);
}

void WINAPI RuntimeExitProcess(UINT code) {
  if (InCallOnThisThread()) EndAfterRuntimeExit(code);
  ExitProcess(code);
}

BOOL WINAPI RuntimeTerminateProcess(HANDLE process, UINT code) {
  if (GetProcessId(process) == GetCurrentProcessId() && InCallOnThisThread()) {
    EndAfterRuntimeExit(code);
  }
  return TerminateProcess(process, code);
}

void Follow(void* block) {
  if (fresh_count == kFollowedBlocks) {
    memmove(fresh_blocks, fresh_blocks + 1, sizeof fresh_blocks - sizeof fresh_blocks[0]);
    --fresh_count;
  }
  fresh_blocks[fresh_count++] = block;
}

bool Unfollow(const void* block) {
  for (int i = 0; i < fresh_count; ++i) {
    if (fresh_blocks[i] == block) {
      fresh_blocks[i] = fresh_blocks[--fresh_count];
      return true;
    }
  }
  return false;
}

// As the stand-in reader's own: a fresh fixed block comes filled with a non-zero byte, so that a
// text that the plug-in leaves unterminated shows.
HGLOBAL WINAPI PluginGlobalAlloc(UINT flags, SIZE_T size) {
  HGLOBAL block = GlobalAlloc(flags, size);
  if (block != NULL && (flags & GMEM_MOVEABLE) == 0) {
    if ((flags & GMEM_ZEROINIT) == 0) memset(block, kFreshBlockFill, size);
    Follow(block);
  }
  return block;
}

HGLOBAL WINAPI PluginGlobalReAlloc(HGLOBAL block, SIZE_T size, UINT flags) {
  const bool followed = Unfollow(block);
  HGLOBAL moved = GlobalReAlloc(block, size, flags);
  if (followed) Follow(moved != NULL ? moved : block);
  return moved;
}

HGLOBAL WINAPI PluginGlobalFree(HGLOBAL block) {
  Unfollow(block);
  return GlobalFree(block);
}

// The reader's filter stays: one of the plug-in's would take over the reports of faults in system
// code, and would be left pointing into the DLL once it is unloaded.
LPTOP_LEVEL_EXCEPTION_FILTER WINAPI PluginSetFilter(LPTOP_LEVEL_EXCEPTION_FILTER) { return NULL; }

FARPROC WINAPI PluginGetProcAddress(HMODULE module, LPCSTR name);

const ImportReplacement kPluginImports[] = {
    {"ExitProcess", reinterpret_cast<void*>(PluginExitProcess)},
    {"TerminateProcess", reinterpret_cast<void*>(PluginTerminateProcess)},
    {"ExitThread", reinterpret_cast<void*>(PluginExitThread)},
    {"GlobalAlloc", reinterpret_cast<void*>(PluginGlobalAlloc)},
    {"GlobalReAlloc", reinterpret_cast<void*>(PluginGlobalReAlloc)},
    {"GlobalFree", reinterpret_cast<void*>(PluginGlobalFree)},
    {"SetUnhandledExceptionFilter", reinterpret_cast<void*>(PluginSetFilter)},
    {"GetProcAddress", reinterpret_cast<void*>(PluginGetProcAddress)},
};

// Of the C runtime's DLL.
const ImportReplacement kPluginRuntimeImports[] = {
    {"exit", reinterpret_cast<void*>(PluginExit)},
    {"_exit", reinterpret_cast<void*>(PluginExit)},
    {"_Exit", reinterpret_cast<void*>(PluginExit)},
    {"abort", reinterpret_cast<void*>(PluginAbort)},
};

const ImportReplacement kRuntimeImports[] = {
    {"ExitProcess", reinterpret_cast<void*>(RuntimeExitProcess)},
    {"TerminateProcess", reinterpret_cast<void*>(RuntimeTerminateProcess)},
};

// The replacement for `function`, a function of `exporter`, or NULL.
void* ReplacementOf(FARPROC function, const char* exporter, const ImportReplacement* replacements,
                    int count) {
  HMODULE module = GetModuleHandleA(exporter);
  for (int i = 0; function != NULL && module != NULL && i < count; ++i) {
    if (function == GetProcAddress(module, replacements[i].name)) return replacements[i].function;
  }
  return NULL;
}

// A function fetched by name or number gets the guard's replacement as an import would.
FARPROC WINAPI PluginGetProcAddress(HMODULE module, LPCSTR name) {
  FARPROC found = GetProcAddress(module, name);
  void* replacement =
      ReplacementOf(found, "kernel32.dll", kPluginImports, ARRAYSIZE(kPluginImports));
  if (replacement == NULL) {
    replacement =
        ReplacementOf(found, "msvcrt.dll", kPluginRuntimeImports, ARRAYSIZE(kPluginRuntimeImports));
  }
  return replacement != NULL ? reinterpret_cast<FARPROC>(replacement) : found;
}

// Points the slots of `module`'s imports that hold a function of the C runtime's DLL named in
// kPluginRuntimeImports at its replacement. (ReplaceImports knows those of KERNEL32 and USER32
// only.)
void ReplaceRuntimeImports(HMODULE module) {
  uint8_t* base = reinterpret_cast<uint8_t*>(module);
  IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return;
  for (IMAGE_IMPORT_DESCRIPTOR* d =
           reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    for (IMAGE_THUNK_DATA* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
         slot->u1.Function != 0; ++slot) {
      void* replacement = ReplacementOf(reinterpret_cast<FARPROC>(slot->u1.Function), "msvcrt.dll",
                                        kPluginRuntimeImports, ARRAYSIZE(kPluginRuntimeImports));
      if (replacement == NULL) continue;
      DWORD old = 0;
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &old);
      slot->u1.Function = reinterpret_cast<uintptr_t>(replacement);
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), old, &old);
    }
  }
}

// Every tenth of a second while a call runs: the window is asked for an answer; a call that has
// given none for hang_ms is moved to the landing, once the thread is caught in the plug-in's own
// code (where it holds no lock of the system's). One that is not caught there within as long
// again, or one under the loader lock, ends the reader.
bool Interrupt(LONG generation, DWORD quiet) {
  if (SuspendThread(watched.thread) == static_cast<DWORD>(-1)) return false;
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  bool moved = false;
  if (GetThreadContext(watched.thread, &context) && watched.state == kRunning &&
      watched.generation == generation && context.Eip >= plugin_begin && context.Eip < plugin_end) {
    snprintf(watched.failure, sizeof watched.failure,
             "no answer after %lu s in %s: the plug-in hangs",
             static_cast<unsigned long>(quiet / 1000), watched.callback);
    watched.state = kEnding;
    SendToLanding(&context);
    moved = SetThreadContext(watched.thread, &context) != FALSE;
  }
  ResumeThread(watched.thread);
  return moved;
}

DWORD WINAPI Watchdog(void*) {
  for (;;) {
    Sleep(100);
    if (end_deadline != 0 && static_cast<LONG>(GetTickCount() - end_deadline) >= 0) EndNow();
    const LONG generation = watched.generation;
    if (watched.state != kRunning) continue;
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutA(watched.window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &ignored) != 0) {
      if (watched.generation == generation) watched.quiet_since = GetTickCount();
      continue;
    }
    const DWORD quiet = GetTickCount() - watched.quiet_since;
    if (watched.state != kRunning || watched.generation != generation || quiet < hang_ms) continue;
    if (Interrupt(generation, quiet) || quiet < 2 * hang_ms) continue;
    char text[512];
    snprintf(text, sizeof text,
             "The reader ends: no answer after %lu s in %s: the plug-in hangs outside its own "
             "code.",
             static_cast<unsigned long>(quiet / 1000), watched.callback);
    EndReader(text, kReaderEndedByHang);
  }
}

BOOL CALLBACK ListWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), ListWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Runs the call in a frame of its own, so that the landing's stack lies below everything of
// CallPlugin's.
__attribute__((noinline)) void RunWatched(PluginCallFunction call, void* context) {
  watched.stack = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  InterlockedExchange(&watched.state, kRunning);
  call(context);
  InterlockedExchange(&watched.state, kIdle);
}

// Watches the call; false when it ended in the landing.
bool RunGuarded(HWND window, const char* callback, PluginCallFunction call, void* context) {
  if (watched.thread_id != GetCurrentThreadId()) {
    if (watched.thread != NULL) CloseHandle(watched.thread);
    watched.thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT,
                                FALSE, GetCurrentThreadId());
    watched.thread_id = GetCurrentThreadId();
  }
  watched.window = window;
  watched.callback = callback;
  watched.failure[0] = '\0';
  watched.handlers = FrameHandlers();
  watched.quiet_since = GetTickCount();
  if (setjmp(watched.jump) == 0) {
    RunWatched(call, context);
    InterlockedIncrement(&watched.generation);
    return true;
  }
  InterlockedExchange(&watched.state, kIdle);
  InterlockedIncrement(&watched.generation);
  return false;
}

}  // namespace

void InstallPluginGuard(uint32_t hang_seconds) {
  hang_ms = (hang_seconds < 1 ? 1 : hang_seconds) * 1000;
  static bool installed = false;
  if (installed) return;
  installed = true;
  RememberSystemDirectory();
  AddVectoredExceptionHandler(1, FirstChance);
  SetUnhandledExceptionFilter(LastChance);
  HMODULE runtime = GetModuleHandleA("msvcrt.dll");
  if (runtime != NULL) ReplaceImports(runtime, kRuntimeImports, ARRAYSIZE(kRuntimeImports));
  HANDLE thread = CreateThread(NULL, 0, Watchdog, NULL, 0, NULL);
  if (thread != NULL) CloseHandle(thread);
}

void GuardPluginModule(HMODULE module, const std::string& name) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  plugin_begin = reinterpret_cast<uintptr_t>(base);
  plugin_end = plugin_begin + nt->OptionalHeader.SizeOfImage;
  const size_t slash = name.find_last_of("\\/");
  lstrcpynA(plugin_name, name.c_str() + (slash == std::string::npos ? 0 : slash + 1),
            sizeof plugin_name);
  ReplaceImports(module, kPluginImports, ARRAYSIZE(kPluginImports));
  ReplaceRuntimeImports(module);
}

bool CallPlugin(HWND window, const char* callback, PluginCallFunction call, void* context,
                std::string* failure) {
  if (watched.state != kIdle) {
    call(context);
    return true;
  }
  const std::vector<HWND> before = ThreadWindows();
  if (RunGuarded(window, callback, call, context)) return true;
  *failure = watched.failure;
  for (HWND made : ThreadWindows()) {
    bool known = false;
    for (HWND old : before) known = known || old == made;
    if (!known && IsWindow(made)) DestroyWindow(made);
  }
  if (IsWindow(window)) EnableWindow(window, TRUE);
  ReleaseCapture();
  return false;
}

// The worker runs the loader's call; the reader's thread waits for it, answering the messages
// that other threads send it (a message box of the guard's needs that), and ends the reader when
// the worker gives no answer in time.
void CallUnderLoaderLock(const char* callback, PluginCallFunction call, void* context) {
  LoaderCall work = {call, context};
  loader_callback = callback;
  DWORD worker_id = 0;
  HANDLE worker = CreateThread(NULL, 0, RunLoaderCall, &work, CREATE_SUSPENDED, &worker_id);
  loader_thread_id = worker_id;
  if (worker != NULL) ResumeThread(worker);
  if (worker == NULL) {
    call(context);
    return;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD waited = GetTickCount() - start;
    const DWORD result = MsgWaitForMultipleObjects(
        1, &worker, FALSE, waited < hang_ms ? hang_ms - waited : 0, QS_SENDMESSAGE);
    if (result == WAIT_OBJECT_0 + 1) {
      MSG message;
      PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    if (result == WAIT_OBJECT_0) break;
    char text[512];
    snprintf(text, sizeof text,
             "The reader ends: no answer after %lu s in %s: the plug-in hangs while it holds the "
             "system's loader lock.",
             static_cast<unsigned long>(hang_ms / 1000), callback);
    EndReader(text, kReaderEndedByHang);
  }
  CloseHandle(worker);
  loader_thread_id = 0;
}

void ForgetPluginBlocks() { fresh_count = 0; }

bool IsFreshFixedBlock(const void* block) {
  for (int i = 0; i < fresh_count; ++i) {
    if (fresh_blocks[i] == block) return true;
  }
  return false;
}
