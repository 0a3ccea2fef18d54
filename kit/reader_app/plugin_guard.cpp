// The guard: one call into the plug-in at a time is watched. A crash (the kit's crash handler), an
// end of the process or of the thread (the plug-in's imports, plugin_exits.cpp) or a hang (a
// watchdog thread that asks the window for an answer) sends the reader's thread to a landing that
// jumps back to where the call began. The frames in between are left as they are: the plug-in's,
// the system's (a dialog's loop) and the guard's own thin ones, none of which holds anything the
// reader needs back. The loader's calls (DllMain) run on a thread of their own instead, since the
// loader's lock cannot be left that way.
#include "kit/reader_app/plugin_guard.h"

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "kit/reader/plugin_memory.h"
#include "kit/reader_app/plugin_exits.h"
#include "kit/reader_app/reader_window.h"
#include "kit/shared/crash_handler.h"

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

// "crash: exception 0xC0000005 at plugin.dll+0x1a2b in convert (the code wrote to address ...)".
void DescribeCallCrash(const EXCEPTION_RECORD* record, const char* callback, char* out,
                       size_t size) {
  char place[128];
  snprintf(place, sizeof place, " in %s", callback);
  DescribeCrash(record, place, out, size);
  char access[64];
  const size_t n = strlen(out);
  if (n + 1 < size && DescribeAccess(record, access, sizeof access)) {
    snprintf(out + n, size - n, " (%s)", access);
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

// A crash in a call on this thread ends the call; any other that no one handles ends the reader:
// one under the loader lock, or in the reader's own code.
LONG AnswerCrash(EXCEPTION_POINTERS* exception, bool last_chance) {
  if (InGuardedCall()) {
    DescribeCallCrash(exception->ExceptionRecord, watched.callback, watched.failure,
                      sizeof watched.failure);
    watched.state = kEnding;
    SendToLanding(exception->ContextRecord);
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  if (!last_chance) return EXCEPTION_CONTINUE_SEARCH;
  char text[1024];
  char crash[768];
  DescribeCallCrash(exception->ExceptionRecord,
                    GetCurrentThreadId() == loader_thread_id ? loader_callback : "the reader",
                    crash, sizeof crash);
  snprintf(text, sizeof text, "The reader ends: %s.", crash);
  EndReader(text, kReaderEndedByCrash);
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
  InstallCrashHandler(AnswerCrash);
  WatchRuntimeExits();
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
  NamePluginImage(module, name.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  ReplacePluginMemory(module);
  ReplacePluginExits(module);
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

bool InGuardedCall() {
  return watched.state == kRunning && watched.thread_id == GetCurrentThreadId();
}

const char* GuardedCallback() { return watched.callback; }

const char* LoaderCallbackOnThisThread() {
  return GetCurrentThreadId() == loader_thread_id ? loader_callback : NULL;
}

void EndGuardedCall(const char* failure) {
  lstrcpynA(watched.failure, failure, sizeof watched.failure);
  watched.state = kEnding;
  Land();
}

// The message goes to standard error and into a message box on this thread (a new thread could
// not start while the plug-in holds the loader's lock). The thread that holds the window or the
// lock may be stuck, and the box may wait on it once it is closed: so the reader ends when the box
// is closed or after kLastMessageMs, by a timer of the box's loop or by the watchdog.
void EndReader(const char* text, int code) {
  fprintf(stderr, "reader: %s\n", text);
  fflush(stderr);
  end_code = code;
  end_deadline = (GetTickCount() + kLastMessageMs) | 1;
  SetTimer(NULL, 0, kLastMessageMs, EndAtTimer);
  MessageBoxA(NULL, text, kReaderTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  EndNow();
}
