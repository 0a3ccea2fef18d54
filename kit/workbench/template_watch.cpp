// Watching the templates that a plug-in's dialogs are made from.
#include "kit/workbench/template_watch.h"

#include "kit/reader/import_patch.h"

namespace {

// Static state: the module watched, written by TemplateWatch, and the template it opened first,
// written by the replacements below while a watch is on.
HMODULE watched_module;
int32_t first_opened = kNoTemplate;

void Note(int32_t template_id) {
  if (watched_module != NULL && first_opened == kNoTemplate) first_opened = template_id;
}

// A template given by name counts when it is one of the watched module's resources by number.
void NoteName(HINSTANCE instance, const void* name) {
  const uintptr_t number = reinterpret_cast<uintptr_t>(name);
  if (instance == watched_module && number != 0 && number >> 16 == 0) {
    Note(static_cast<int32_t>(number));
  }
}

struct BytesSearch {
  const void* bytes;
  int32_t found;
};

BOOL CALLBACK MatchBytes(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  BytesSearch* search = reinterpret_cast<BytesSearch*>(param);
  HRSRC resource = IS_INTRESOURCE(name) ? FindResourceA(module, name, type) : NULL;
  HGLOBAL loaded = resource != NULL ? LoadResource(module, resource) : NULL;
  if (loaded == NULL || LockResource(loaded) != search->bytes) return TRUE;
  search->found = static_cast<int32_t>(reinterpret_cast<uintptr_t>(name));
  return FALSE;
}

// Template bytes count when they are those of one of the watched module's dialog resources: the
// plug-in loaded the resource and handed its bytes over.
void NoteBytes(const void* bytes) {
  if (watched_module == NULL || first_opened != kNoTemplate) return;
  BytesSearch search = {bytes, kNoTemplate};
  EnumResourceNamesA(watched_module, RT_DIALOG, MatchBytes, reinterpret_cast<LONG_PTR>(&search));
  Note(search.found);
}

// Each replacement notes the template, then calls the system's function as the plug-in would.
INT_PTR WINAPI WatchedDialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC dialog,
                                      LPARAM parameter) {
  NoteName(instance, name);
  return DialogBoxParamA(instance, name, owner, dialog, parameter);
}

INT_PTR WINAPI WatchedDialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC dialog,
                                      LPARAM parameter) {
  NoteName(instance, name);
  return DialogBoxParamW(instance, name, owner, dialog, parameter);
}

INT_PTR WINAPI WatchedDialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA bytes, HWND owner,
                                              DLGPROC dialog, LPARAM parameter) {
  NoteBytes(bytes);
  return DialogBoxIndirectParamA(instance, bytes, owner, dialog, parameter);
}

INT_PTR WINAPI WatchedDialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW bytes, HWND owner,
                                              DLGPROC dialog, LPARAM parameter) {
  NoteBytes(bytes);
  return DialogBoxIndirectParamW(instance, bytes, owner, dialog, parameter);
}

HWND WINAPI WatchedCreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC dialog,
                                      LPARAM parameter) {
  NoteName(instance, name);
  return CreateDialogParamA(instance, name, owner, dialog, parameter);
}

HWND WINAPI WatchedCreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC dialog,
                                      LPARAM parameter) {
  NoteName(instance, name);
  return CreateDialogParamW(instance, name, owner, dialog, parameter);
}

HWND WINAPI WatchedCreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA bytes, HWND owner,
                                              DLGPROC dialog, LPARAM parameter) {
  NoteBytes(bytes);
  return CreateDialogIndirectParamA(instance, bytes, owner, dialog, parameter);
}

HWND WINAPI WatchedCreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW bytes, HWND owner,
                                              DLGPROC dialog, LPARAM parameter) {
  NoteBytes(bytes);
  return CreateDialogIndirectParamW(instance, bytes, owner, dialog, parameter);
}

const ImportReplacement kWatched[] = {
    {"DialogBoxParamA", reinterpret_cast<void*>(WatchedDialogBoxParamA)},
    {"DialogBoxParamW", reinterpret_cast<void*>(WatchedDialogBoxParamW)},
    {"DialogBoxIndirectParamA", reinterpret_cast<void*>(WatchedDialogBoxIndirectParamA)},
    {"DialogBoxIndirectParamW", reinterpret_cast<void*>(WatchedDialogBoxIndirectParamW)},
    {"CreateDialogParamA", reinterpret_cast<void*>(WatchedCreateDialogParamA)},
    {"CreateDialogParamW", reinterpret_cast<void*>(WatchedCreateDialogParamW)},
    {"CreateDialogIndirectParamA", reinterpret_cast<void*>(WatchedCreateDialogIndirectParamA)},
    {"CreateDialogIndirectParamW", reinterpret_cast<void*>(WatchedCreateDialogIndirectParamW)},
};

}  // namespace

// The slots are pointed at the replacements at every watch: a module loaded again at the same
// address comes with its import table as the system filled it.
TemplateWatch::TemplateWatch(HMODULE module) {
  ReplaceImports(module, kWatched, sizeof kWatched / sizeof kWatched[0]);
  watched_module = module;
  first_opened = kNoTemplate;
}

TemplateWatch::~TemplateWatch() { watched_module = NULL; }

int32_t TemplateWatch::opened() const { return first_opened; }

const DialogTemplate* TemplateWatch::OpenedAmong(
    const std::vector<DialogTemplate>& templates) const {
  for (const DialogTemplate& t : templates) {
    if (first_opened != kNoTemplate && t.id == first_opened) return &t;
  }
  return NULL;
}
