// Plug-ins loaded from copies of their DLLs.
#include "kit/reader_app/plugin_copy.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kit/contract/guards.h"
#include "kit/reader_app/plugin_guard.h"

namespace {

const char kCopyPrefix[] = "reader-plugin-";

std::string TempFolder() {
  char folder[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, folder);
  return n > 0 && n < MAX_PATH ? std::string(folder) : std::string();
}

// A name of this process's own: reader-plugin-PID-N.dll.
std::string CopyName() {
  static unsigned copies = 0;
  char name[64];
  snprintf(name, sizeof name, "%s%lu-%u.dll", kCopyPrefix,
           static_cast<unsigned long>(GetCurrentProcessId()), ++copies);
  return TempFolder() + name;
}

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

void Forget(PluginCopy* copy) {
  if (copy->delete_on_close != INVALID_HANDLE_VALUE) CloseHandle(copy->delete_on_close);
  if (!copy->path.empty()) DeleteFileA(copy->path.c_str());
  *copy = PluginCopy();
}

}  // namespace

void UnloadPluginCopy(StandInReader* reader, PluginCopy* copy) {
  if (reader->module() != NULL) CallUnderLoaderLock("DllMain", [&] { reader->Unload(); });
  Forget(copy);
}

bool LoadPluginCopy(HWND window, StandInReader* reader, const std::string& path, PluginCopy* copy,
                    std::string* error) {
  UnloadPluginCopy(reader, copy);
  const std::string name = TempFolder().empty() ? std::string() : CopyName();
  if (name.empty() || !CopyFileA(path.c_str(), name.c_str(), FALSE)) {
    if (!name.empty()) DeleteFileA(name.c_str());
    // No copy, for instance of a missing file: loading the DLL itself tells why.
    return LoadGuarded(window, reader, path, path, error);
  }
  // Held while the copy is loaded; the loader opens the file beside it, as it shares reading and
  // deleting. When this process ends, the system closes it and the copy goes.
  PluginCopy loaded = {name, CreateFileA(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                         NULL, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, NULL)};
  if (LoadGuarded(window, reader, name, path, error)) {
    *copy = loaded;
    return true;
  }
  for (size_t at; (at = error->find(name)) != std::string::npos;) {
    error->replace(at, name.size(), path);
  }
  Forget(&loaded);
  return false;
}

void RemoveStaleCopies() {
  const std::string folder = TempFolder();
  if (folder.empty()) return;
  WIN32_FIND_DATAA found;
  SearchGuard search(FindFirstFileA((folder + kCopyPrefix + "*.dll").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) return;
  do {
    DWORD pid = strtoul(found.cFileName + strlen(kCopyPrefix), NULL, 10);
    HANDLE owner = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (owner != NULL) {
      CloseHandle(owner);
      continue;
    }
    DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(search.get(), &found));
}
