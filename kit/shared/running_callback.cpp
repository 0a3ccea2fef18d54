// The name of the running callback.
#include "kit/shared/running_callback.h"

#include <stddef.h>

namespace {

// Written by InCallback and WatchCallbacks; the plug-in is called on one thread only.
const char* running_callback = NULL;
bool plugin_loaded = false;
bool plugin_was_loaded = false;
void (*callback_observer)(const char* running, bool loaded) = NULL;

void Set(const char* name) {
  running_callback = name;
  if (callback_observer != NULL) callback_observer(running_callback, plugin_loaded);
}

}  // namespace

InCallback::InCallback(const char* name) : outer_(running_callback) { Set(name); }

InCallback::~InCallback() { Set(outer_); }

const char* RunningCallback() { return running_callback; }

void SetPluginLoaded(bool loaded) {
  plugin_loaded = loaded;
  if (loaded) plugin_was_loaded = true;
  if (callback_observer != NULL) callback_observer(running_callback, plugin_loaded);
}

bool PluginLoaded() { return plugin_loaded; }

bool PluginWasLoaded() { return plugin_was_loaded; }

void WatchCallbacks(void (*observer)(const char* running, bool loaded)) {
  callback_observer = observer;
}
