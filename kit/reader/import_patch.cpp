// Import-table patching.
#include "kit/reader/import_patch.h"

#include <stdint.h>

// Replacements installed so far, so that a later one for the same function takes the place of an
// earlier one (a test puts a failing GlobalAlloc under a module, then the real one again).
static ImportReplacement installed[32];
static int installed_count;

static bool IsInstalled(const char* name, uintptr_t target) {
  for (int i = 0; i < installed_count; ++i) {
    if (lstrcmpA(installed[i].name, name) == 0 &&
        reinterpret_cast<uintptr_t>(installed[i].function) == target) {
      return true;
    }
  }
  return false;
}

static void Remember(const ImportReplacement& replacement) {
  if (IsInstalled(replacement.name, reinterpret_cast<uintptr_t>(replacement.function))) return;
  if (installed_count < static_cast<int>(sizeof installed / sizeof installed[0])) {
    installed[installed_count++] = replacement;
  }
}

// The entry for `target`, the real function or an earlier replacement of it; NULL when it is none
// of the named functions.
static const ImportReplacement* EntryFor(uintptr_t target, const ImportReplacement* replacements,
                                         int count, const char* exporter) {
  HMODULE module = GetModuleHandleA(exporter);
  for (int i = 0; target != 0 && module != NULL && i < count; ++i) {
    FARPROC real = GetProcAddress(module, replacements[i].name);
    if (reinterpret_cast<uintptr_t>(real) == target || IsInstalled(replacements[i].name, target)) {
      return &replacements[i];
    }
  }
  return NULL;
}

void* ReplacementOf(const void* function, const ImportReplacement* replacements, int count,
                    const char* exporter) {
  const ImportReplacement* entry =
      EntryFor(reinterpret_cast<uintptr_t>(function), replacements, count, exporter);
  return entry != NULL ? entry->function : NULL;
}

// Every import slot is compared with the real functions' addresses, so the import's name form
// (by name, by ordinal, through a forwarder) does not matter.
int ReplaceImports(HMODULE module, const ImportReplacement* replacements, int count,
                   const char* exporter) {
  uint8_t* base = reinterpret_cast<uint8_t*>(module);
  IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return 0;
  int replaced = 0;
  for (IMAGE_IMPORT_DESCRIPTOR* d =
           reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    for (IMAGE_THUNK_DATA* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
         slot->u1.Function != 0; ++slot) {
      const ImportReplacement* entry = EntryFor(slot->u1.Function, replacements, count, exporter);
      if (entry == NULL) continue;
      Remember(*entry);
      DWORD old = 0;
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &old);
      slot->u1.Function = reinterpret_cast<uintptr_t>(entry->function);
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), old, &old);
      ++replaced;
    }
  }
  return replaced;
}
