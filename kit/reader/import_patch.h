// Replacing functions that a loaded module imports from KERNEL32 or USER32, by patching its import
// table: the way the stand-in reader and the workbench put their own functions under a plug-in
// (their allocators, the workbench's watch on the process's end and on the dialogs it opens).
#ifndef KIT_READER_IMPORT_PATCH_H
#define KIT_READER_IMPORT_PATCH_H

#include <windows.h>

// A KERNEL32 or USER32 function, by name, and the function that takes its place.
struct ImportReplacement {
  const char* name;
  void* function;
};

// Points every import slot of `module` that holds one of the named functions at its replacement.
// Gives the number of slots replaced.
int ReplaceImports(HMODULE module, const ImportReplacement* replacements, int count);

#endif
