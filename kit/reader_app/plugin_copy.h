// Loading a plug-in from a copy of its DLL, so that the DLL itself stays free for the author's
// next build while the reader runs (a loaded DLL cannot be replaced).
#ifndef KIT_READER_APP_PLUGIN_COPY_H
#define KIT_READER_APP_PLUGIN_COPY_H

#include <string>

#include "kit/reader/stand_in_reader.h"

// Unloads what `reader` holds and removes the copy it was loaded from (`*copy`, when not empty),
// then loads a fresh copy of `path` from the temporary folder and names it in `*copy`. False, with
// the stand-in reader's error about `path` in `*error`, when the DLL or its entry cannot be had,
// or the entry fails (a guarded call, `window` the reader's).
bool LoadPluginCopy(HWND window, StandInReader* reader, const std::string& path, std::string* copy,
                    std::string* error);

// Unloads the plug-in (its DllMain under the guard) and removes its copy.
void UnloadPluginCopy(StandInReader* reader, std::string* copy);

#endif
