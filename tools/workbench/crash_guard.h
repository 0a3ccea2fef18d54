// The workbench's guard against the plug-in it runs: a crash, a hang or an end of the process
// inside the plug-in becomes one clear message and a named exit code (see verbs.h).
#ifndef TOOLS_WORKBENCH_CRASH_GUARD_H
#define TOOLS_WORKBENCH_CRASH_GUARD_H

#include <stdint.h>
#include <windows.h>

// From here on a crash prints what happened and where, and ends the process with kExitCrash.
// `verb` names the run in messages.
void InstallCrashGuard(const char* verb);

// Points the plug-in's imports of ExitProcess and TerminateProcess at the guard, so that a
// plug-in that ends the process is reported (kExitCrash) instead of passing as a clean exit.
void GuardProcessExit(HMODULE module);

// Names the plug-in's code that runs while it lives, for the messages of the guard.
class InCallback {
 public:
  explicit InCallback(const char* name);
  ~InCallback();
  InCallback(const InCallback&) = delete;
  InCallback& operator=(const InCallback&) = delete;

 private:
  const char* outer_;
};

// The watchdog's limit: `fallback` seconds, or what the environment variable WORKBENCH_TIMEOUT
// says (whole seconds, at least 1), so that a test of a hang takes seconds.
uint32_t WatchdogSeconds(uint32_t fallback);

// Ends the process with kExitHang and a message when it is still running after `seconds`, even
// when the plug-in hangs while holding the loader's lock.
void StartWatchdog(uint32_t seconds);

#endif
