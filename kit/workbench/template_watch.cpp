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

// What the plug-in hands over: a template's name, or its bytes.
void NoteTemplate(HINSTANCE instance, LPCSTR name) { NoteName(instance, name); }
void NoteTemplate(HINSTANCE instance, LPCWSTR name) { NoteName(instance, name); }
void NoteTemplate(HINSTANCE, const DLGTEMPLATE* bytes) { NoteBytes(bytes); }

// The functions watched; each has the parameters (instance, template, owner, procedure,
// parameter), the template by name or by its bytes.
const char* const kWatchedNames[] = {
    "DialogBoxParamA",
    "DialogBoxParamW",
    "DialogBoxIndirectParamA",
    "DialogBoxIndirectParamW",
    "CreateDialogParamA",
    "CreateDialogParamW",
    "CreateDialogIndirectParamA",
    "CreateDialogIndirectParamW",
};

// The replacement of function `kName`: it notes the template, then calls the system's function as
// the plug-in would have.
template <int kName, typename Result, typename Template>
Result WINAPI Watched(HINSTANCE instance, Template t, HWND owner, DLGPROC dialog,
                      LPARAM parameter) {
  NoteTemplate(instance, t);
  typedef Result(WINAPI * Real)(HINSTANCE, Template, HWND, DLGPROC, LPARAM);
  Real real = reinterpret_cast<Real>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), kWatchedNames[kName])));
  return real(instance, t, owner, dialog, parameter);
}

const ImportReplacement kWatched[] = {
    {kWatchedNames[0], reinterpret_cast<void*>(Watched<0, INT_PTR, LPCSTR>)},
    {kWatchedNames[1], reinterpret_cast<void*>(Watched<1, INT_PTR, LPCWSTR>)},
    {kWatchedNames[2], reinterpret_cast<void*>(Watched<2, INT_PTR, const DLGTEMPLATE*>)},
    {kWatchedNames[3], reinterpret_cast<void*>(Watched<3, INT_PTR, const DLGTEMPLATE*>)},
    {kWatchedNames[4], reinterpret_cast<void*>(Watched<4, HWND, LPCSTR>)},
    {kWatchedNames[5], reinterpret_cast<void*>(Watched<5, HWND, LPCWSTR>)},
    {kWatchedNames[6], reinterpret_cast<void*>(Watched<6, HWND, const DLGTEMPLATE*>)},
    {kWatchedNames[7], reinterpret_cast<void*>(Watched<7, HWND, const DLGTEMPLATE*>)},
};
static_assert(sizeof kWatched / sizeof kWatched[0] ==
                  sizeof kWatchedNames / sizeof kWatchedNames[0],
              "one replacement per function watched");

}  // namespace

// The slots are pointed at the replacements at every watch: a module loaded again at the same
// address comes with its import table as the system filled it.
TemplateWatch::TemplateWatch(HMODULE module) {
  ReplaceImports(module, kWatched, sizeof kWatched / sizeof kWatched[0], "user32.dll");
  watched_module = module;
  first_opened = kNoTemplate;
}

TemplateWatch::~TemplateWatch() { watched_module = NULL; }

int32_t TemplateWatch::opened() const { return first_opened; }
