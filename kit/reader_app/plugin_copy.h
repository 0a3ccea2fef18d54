// Loading a plug-in from a copy of its DLL, so that the DLL itself stays free for the author's
// next build while the reader runs (a loaded DLL cannot be replaced).
#ifndef KIT_READER_APP_PLUGIN_COPY_H
#define KIT_READER_APP_PLUGIN_COPY_H

#include <windows.h>

#include <string>

#include "kit/reader/stand_in_reader.h"

// The copy that is loaded: its path, and a handle that deletes it when it is closed, so that the
// copy goes with the process however the process ends (a crash included).
struct PluginCopy {
  std::string path;
  HANDLE delete_on_close = INVALID_HANDLE_VALUE;
};

// Unloads what `reader` holds and removes the copy it was loaded from, then loads a fresh copy of
// `path` from the temporary folder into `*copy`. False, with the stand-in reader's error about
// `path` in `*error`, when the DLL or its entry cannot be had, or the entry fails (a guarded call,
// `window` the reader's).
bool LoadPluginCopy(HWND window, StandInReader* reader, const std::string& path, PluginCopy* copy,
                    std::string* error);

// Unloads the plug-in (its DllMain under the guard) and removes its copy.
void UnloadPluginCopy(StandInReader* reader, PluginCopy* copy);

// Removes the copies that readers which ended without cleaning up left in the temporary folder.
void RemoveStaleCopies();

#endif
