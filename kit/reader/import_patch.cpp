// Import-table patching.
#include "kit/reader/import_patch.h"

#include <stdint.h>

// Replacements installed so far, so that a later one for the same function takes the place of an
// earlier one (the workbench puts its guarded allocator over the stand-in reader's).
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

// The system's function of that name: KERNEL32's, else USER32's (loaded in every tool).
static FARPROC SystemFunction(const char* name) {
  FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), name);
  if (found != NULL) return found;
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 != NULL ? GetProcAddress(user32, name) : NULL;
}

// The replacement for an import slot that holds `target`, the real function or an earlier
// replacement of it; NULL when the slot holds none of the named functions.
static const ImportReplacement* ReplacementFor(uintptr_t target,
                                               const ImportReplacement* replacements, int count) {
  for (int i = 0; i < count; ++i) {
    FARPROC real = SystemFunction(replacements[i].name);
    if (reinterpret_cast<uintptr_t>(real) == target || IsInstalled(replacements[i].name, target)) {
      return &replacements[i];
    }
  }
  return NULL;
}

// Every import slot is compared with the real functions' addresses, so the import's name form
// (by name, by ordinal, through a forwarder) does not matter.
int ReplaceImports(HMODULE module, const ImportReplacement* replacements, int count) {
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
      const ImportReplacement* replacement = ReplacementFor(slot->u1.Function, replacements, count);
      if (replacement == NULL) continue;
      Remember(*replacement);
      DWORD old = 0;
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &old);
      slot->u1.Function = reinterpret_cast<uintptr_t>(replacement->function);
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), old, &old);
      ++replaced;
    }
  }
  return replaced;
}
