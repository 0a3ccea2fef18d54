// Plug-ins loaded from copies of their DLLs.
#include "tools/reader_app/plugin_copy.h"

void UnloadPluginCopy(StandInReader* reader, std::string* copy) {
  reader->Unload();
  if (!copy->empty()) DeleteFileA(copy->c_str());
  copy->clear();
}

bool LoadPluginCopy(StandInReader* reader, const std::string& path, std::string* copy,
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
    if (reader->Load(path)) return true;
    *error = reader->error();
    return false;
  }
  if (reader->Load(name)) {
    *copy = name;
    return true;
  }
  *error = reader->error();
  for (size_t at; (at = error->find(name)) != std::string::npos;)
    error->replace(at, lstrlenA(name), path);
  DeleteFileA(name);
  return false;
}
