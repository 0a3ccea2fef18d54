// Plug-ins loaded from copies of their DLLs.
#include "kit/reader_app/plugin_copy.h"

#include "kit/reader_app/plugin_guard.h"

void UnloadPluginCopy(StandInReader* reader, std::string* copy) {
  if (reader->module() != NULL) CallUnderLoaderLock("DllMain", [&] { reader->Unload(); });
  if (!copy->empty()) DeleteFileA(copy->c_str());
  copy->clear();
}

namespace {

// The DLL's load (its DllMain under the loader lock), the guard on its imports, then its entry, a
// guarded call of its own.
bool LoadGuarded(HWND window, StandInReader* reader, const std::string& file,
                 const std::string& path, std::string* error) {
  bool loaded = false;
  CallUnderLoaderLock("DllMain", [&] { loaded = reader->LoadModule(file); });
  if (!loaded) {
    *error = reader->error();
    return false;
  }
  GuardPluginModule(reader->module(), path);
  std::string failure;
  if (!CallPlugin(
          window, kEntryName, [&] { loaded = reader->CallEntry(); }, &failure)) {
    *error = "cannot load " + path + ": " + failure;
    CallUnderLoaderLock("DllMain", [&] { reader->Unload(); });
    return false;
  }
  if (!loaded) *error = reader->error();
  return loaded;
}

}  // namespace

bool LoadPluginCopy(HWND window, StandInReader* reader, const std::string& path, std::string* copy,
                    std::string* error) {
  UnloadPluginCopy(reader, copy);
  char folder[MAX_PATH];
  char name[MAX_PATH];
  if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "rdr", 0, name) == 0) {
    name[0] = '\0';
  }
  if (name[0] == '\0' || !CopyFileA(path.c_str(), name, FALSE)) {
    if (name[0] != '\0') DeleteFileA(name);
    // No copy, for instance of a missing file: loading the DLL itself tells why.
    return LoadGuarded(window, reader, path, path, error);
  }
  if (LoadGuarded(window, reader, name, path, error)) {
    *copy = name;
    return true;
  }
  for (size_t at; (at = error->find(name)) != std::string::npos;)
    error->replace(at, lstrlenA(name), path);
  DeleteFileA(name);
  return false;
}
