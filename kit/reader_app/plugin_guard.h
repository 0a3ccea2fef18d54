// The reader window's guard around its plug-in: a call into the plug-in that crashes, ends the
// process or the reader's thread, or stops answering ends as a failure of that call, told in
// words, and the reader goes on. Where it cannot go on (a fault or a hang while the system's loader
// lock is held, a hang outside the plug-in's own code, an end of the process outside any call), it
// says what happened on standard error and in a message box, and ends with kReaderEndedByCrash or
// kReaderEndedByHang. A crash reaches it through the kit's crash handler
// (kit/shared/crash_handler.h), an end of the process or of the thread through the plug-in's
// imports (plugin_exits.h).
#ifndef KIT_READER_APP_PLUGIN_GUARD_H
#define KIT_READER_APP_PLUGIN_GUARD_H

#include <stdint.h>
#include <windows.h>

#include <string>

// The reader's exit codes when the plug-in leaves it no way on (the workbench's numbers).
const int kReaderEndedByCrash = 3;
const int kReaderEndedByHang = 4;

// Installs the crash handler, the watch on the C runtime's end of the process (exit, _exit, abort)
// and the watchdog once per process. A call that answers no message for `hang_seconds` (at least 1)
// hangs; the last value given counts.
void InstallPluginGuard(uint32_t hang_seconds);

// Puts the guard between the freshly loaded `module` and the system: its ExitProcess, ExitThread,
// TerminateProcess, SetUnhandledExceptionFilter and global-memory functions (the kit's,
// kit/reader/plugin_memory.h, which follow its fresh blocks), also as its GetProcAddress gives
// them. `name` names the plug-in in messages (the DLL may be a copy).
void GuardPluginModule(HMODULE module, const std::string& name);

typedef void (*PluginCallFunction)(void* context);

// Runs `call(context)`, the plug-in's `callback`, on this thread. `window`, a window of this
// thread, must go on answering messages, also while a dialog of the plug-in's is open. True when
// the call returned; false, with what happened in `*failure`, when it crashed, ended the process
// or the thread, or hung. The windows the call made are destroyed and `window` is enabled again.
// A call made within a call runs unguarded: the outer one answers for it.
bool CallPlugin(HWND window, const char* callback, PluginCallFunction call, void* context,
                std::string* failure);

template <typename Call>
bool CallPlugin(HWND window, const char* callback, const Call& call, std::string* failure) {
  return CallPlugin(
      window, callback, [](void* context) { (*static_cast<const Call*>(context))(); },
      const_cast<void*>(static_cast<const void*>(&call)), failure);
}

// Runs `call(context)`, the plug-in's code under the system's loader lock (its DllMain, while it is
// loaded or unloaded), which cannot be left halfway: a hang there ends the reader with a message.
// A fault there is the loader's to report, as a DLL that does not load.
void CallUnderLoaderLock(const char* callback, PluginCallFunction call, void* context);

template <typename Call>
void CallUnderLoaderLock(const char* callback, const Call& call) {
  CallUnderLoaderLock(
      callback, [](void* context) { (*static_cast<const Call*>(context))(); },
      const_cast<void*>(static_cast<const void*>(&call)));
}

// What the replacements of the plug-in's ways to end the process or its thread (plugin_exits.cpp)
// ask of the guard. Whether a guarded call runs on this thread:
bool InGuardedCall();
// the guarded call's callback, as CallPlugin was given it;
const char* GuardedCallback();
// the loader's call that runs on this thread, or NULL when none does.
const char* LoaderCallbackOnThisThread();
// Ends the guarded call that runs on this thread with `failure`: CallPlugin returns false.
[[noreturn]] void EndGuardedCall(const char* failure);
// Ends the reader with `text` on standard error and in a message box, and the exit code `code`.
[[noreturn]] void EndReader(const char* text, int code);

#endif
