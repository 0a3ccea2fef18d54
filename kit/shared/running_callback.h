// Which of the plug-in's code runs now: each tool names the callback it calls, so that whatever
// happens inside (a crash, a hang, an end of the process) is reported against it.
#ifndef KIT_SHARED_RUNNING_CALLBACK_H
#define KIT_SHARED_RUNNING_CALLBACK_H

// Names the plug-in's code that runs while it lives; scopes nest.
class InCallback {
 public:
  explicit InCallback(const char* name);
  ~InCallback();
  InCallback(const InCallback&) = delete;
  InCallback& operator=(const InCallback&) = delete;

 private:
  const char* outer_;
};

// The callback that runs now, or NULL when none does.
const char* RunningCallback();

// Whether the plug-in's DLL is loaded now: set by whoever loads and unloads it.
void SetPluginLoaded(bool loaded);
bool PluginLoaded();
// Whether it was loaded at any time (an end after it was unloaded is named as such).
bool PluginWasLoaded();

// Called with the running callback's name (NULL: none runs) and whether the plug-in is loaded,
// each time either changes; one observer, set by the tool that watches (the workbench's record
// of its run). NULL removes it.
void WatchCallbacks(void (*observer)(const char* running, bool loaded));

#endif
