// Replacing functions that a loaded module imports, by patching its import table: the way the
// kit's tools put their own functions under a plug-in (its global memory, and the reader window's
// watch on the process's end).
#ifndef KIT_READER_IMPORT_PATCH_H
#define KIT_READER_IMPORT_PATCH_H

#include <windows.h>

// A function of a system DLL, by name, and the function that takes its place.
struct ImportReplacement {
  const char* name;
  void* function;
};

// Points every import slot of `module` that holds one of the named functions of `exporter` (or an
// earlier replacement of one) at its replacement. Gives the number of slots replaced.
int ReplaceImports(HMODULE module, const ImportReplacement* replacements, int count,
                   const char* exporter = "kernel32.dll");

// The replacement for `function`, one of the named functions of `exporter` or an earlier
// replacement of one; NULL when it is none of them.
void* ReplacementOf(const void* function, const ImportReplacement* replacements, int count,
                    const char* exporter = "kernel32.dll");

#endif
