// A demanding test plug-in: a correct converter whose dialogs and texts take shapes that the
// workbench must cope with, chosen by name in the environment variable DEMANDING_SHAPE when it is
// loaded (the table below): dialog templates without WS_VISIBLE, a dialog of 5,000 controls,
// texts that reach their controls as list items, two in one control, cut, in capitals or from a
// language file named after the language, and texts cut by a rule of its own. One shape is a
// fault, for the check to catch (cuts_the_end). Its format is its own: a signature and a body that
// is its text. Not part of the product.
#include <string.h>

#include <string>

#include "kit/contract/descriptor.h"
#include "kit/contract/guards.h"
#include "kit/contract/language_header.h"
#include "kit/tests/demanding_plugin/demanding_ids.h"
#include "kit/tests/support/chosen_by_name.h"
#include "kit/tests/support/fixed_words.h"
#include "kit/tests/support/test_plugin_dialogs.h"
#include "kit/tests/support/test_plugin_format.h"
#include "lang/load_text.h"

namespace {

enum Shape {
  kPlain,
  kHidden,       // every dialog template lacks WS_VISIBLE, and each takes 200 ms to set up
  kCrowded,      // the Options dialog holds 5,000 labels more
  kListItems,    // the list's items are texts of the string table
  kJoined,       // the label shows two texts, the second behind the first
  kCut,          // every text of a dialog is cut to its first 4 characters
  kCapitals,     // every text of a dialog is shown in capitals
  kOwnFileRule,  // the language file is LANGUAGE.lng in the language directory, no other
  kCounted,      // the label shows how long its text is, not the text
  kSimpleCut,    // get_text cuts a text that does not fit to its first max - 1 characters
  kCutsTheEnd,   // the one fault: get_text keeps the last max - 1 characters of such a text
};

const NamedValue<Shape> kShapes[] = {
    {"plain", kPlain},
    {"hidden", kHidden},
    {"crowded", kCrowded},
    {"list_items", kListItems},
    {"joined", kJoined},
    {"cut", kCut},
    {"capitals", kCapitals},
    {"own_file_rule", kOwnFileRule},
    {"counted", kCounted},
    {"simple_cut", kSimpleCut},
    {"cuts_the_end", kCutsTheEnd},
};

const char kSignature[] = "<<demanding>>";
const int kCrowd = 5000;
const int kCutLength = 4;
const int32_t kOptionCount = 2;
const char kOptionNames[] = "FLAG\0ITEM\0";
const int kItems[] = {IDS_DEMANDING_ITEM_FIRST, IDS_DEMANDING_ITEM_SECOND,
                      IDS_DEMANDING_ITEM_THIRD};

// Static state, zero at load: DllMain writes the module and the shape, the entry the descriptor
// and its command, the Options dialog option_values.
HINSTANCE module;
Shape shape;
PluginDescriptor descriptor;
const int32_t kCommandCount = 1;
PluginCommand commands[kCommandCount];
char option_values[kOptionValuesSize];

// The whole file at `path`, with a NUL behind it, in a GlobalAlloc block, when its header is this
// plug-in's for `language`; else NULL.
char* LoadLanguageFile(const char* path, const char* language) {
  FileGuard file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) return NULL;
  DWORD size = GetFileSize(file.get(), NULL);
  if (size == INVALID_FILE_SIZE || size > (16u << 20)) return NULL;
  GlobalBlockGuard block(GlobalAlloc(GMEM_FIXED, size + 1));
  char* bytes = static_cast<char*>(block.get());
  DWORD read = 0;
  if (bytes == NULL || !ReadFile(file.get(), bytes, size, &read, NULL)) return NULL;
  bytes[read] = '\0';
  char title[256];
  LoadStringA(module, IDS_DEMANDING_TITLE, title, sizeof title);
  uint32_t head = read < kLanguageHeaderBytes ? read : kLanguageHeaderBytes;
  if (!LanguageHeaderMatches(bytes, head, title, language)) return NULL;
  return static_cast<char*>(block.Release());
}

// The language file by this plug-in's rule: the file named after the language; or the first
// ".lng" file of the directory that serves it.
char* LanguageText() {
  const char* dir = descriptor.language_dir;
  const char* language = descriptor.language_name;
  if (dir == NULL || language == NULL || lstrlenA(dir) + lstrlenA(language) + 6 > MAX_PATH) {
    return NULL;
  }
  char path[MAX_PATH];
  if (shape == kOwnFileRule) {
    wsprintfA(path, "%s\\%s.lng", dir, language);
    return LoadLanguageFile(path, language);
  }
  wsprintfA(path, "%s\\*.lng", dir);
  WIN32_FIND_DATAA found;
  SearchGuard search(FindFirstFileA(path, &found));
  if (search.get() == INVALID_HANDLE_VALUE) return NULL;
  do {
    if (lstrlenA(dir) + lstrlenA(found.cFileName) + 2 > MAX_PATH) continue;
    wsprintfA(path, "%s\\%s", dir, found.cFileName);
    if (char* text = LoadLanguageFile(path, language)) return text;
  } while (FindNextFileA(search.get(), &found));
  return NULL;
}

// A text of the reader's language, or the string table's.
int32_t Text(bool use_language_file, int32_t id, char* out, int32_t max) {
  if (!use_language_file) return LoadStringA(module, static_cast<UINT>(id), out, max);
  GlobalBlockGuard language_text(LanguageText());
  return LoadText(module, static_cast<const char*>(language_text.get()), id, out, max);
}

bool DialogsUseLanguageFile() {
  return descriptor.use_language_file != NULL && *descriptor.use_language_file != 0;
}

// A dialog's text as this shape shows it.
std::string Shown(int32_t id) {
  char text[1024];
  Text(DialogsUseLanguageFile(), id, text, sizeof text);
  std::string shown = text;
  if (shape == kCut && shown.size() > static_cast<size_t>(kCutLength)) shown.resize(kCutLength);
  if (shape == kCapitals) CharUpperBuffA(&shown[0], static_cast<DWORD>(shown.size()));
  return shown;
}

void SetText(HWND dialog, int control, int32_t id) {
  std::string text = Shown(id);
  if (control == IDC_DEMANDING_LABEL && shape == kJoined) {
    text += " / " + Shown(IDS_DEMANDING_SUFFIX);
  }
  if (control == IDC_DEMANDING_LABEL && shape == kCounted) {
    text = "(" + std::to_string(text.size()) + ")";
  }
  if (control == 0) {
    SetWindowTextA(dialog, text.c_str());
  } else {
    SetDlgItemTextA(dialog, control, text.c_str());
  }
}

int Template(int shown, int hidden) { return shape == kHidden ? hidden : shown; }

// ---- Options: "0" or "1" for the check box, then the list's item, "0" to "2" ----

struct Options {
  bool flag;
  int item;
};

Options ParseOptions() {
  char text[kOptionValuesSize + 1];
  memcpy(text, option_values, kOptionValuesSize);
  text[kOptionValuesSize] = '\0';
  const char* second = text + strlen(text) + 1;
  Options o = {strcmp(text, "1") == 0, 0};
  if (second < text + kOptionValuesSize && second[0] >= '0' && second[0] <= '2' &&
      second[1] == '\0') {
    o.item = second[0] - '0';
  }
  return o;
}

void StoreOptions(const Options& o) {
  memset(option_values, 0, sizeof option_values);
  option_values[0] = o.flag ? '1' : '0';
  option_values[2] = static_cast<char>('0' + o.item);
}

LPARAM remembered_values;

// A dialog that takes its time to set up, as one that reads a file does: the driver's first tick is
// due before the modal loop first goes idle and shows the dialog.
void SetUpSlowly() {
  if (shape == kHidden) Sleep(200);
}

INT_PTR OnOptionsInit(HWND dialog, LPARAM values) {
  SetUpSlowly();
  remembered_values = values;
  Options o = ParseOptions();
  SetText(dialog, 0, IDS_DEMANDING_OPTIONS_CAPTION);
  SetText(dialog, IDC_DEMANDING_LABEL, IDS_DEMANDING_LABEL);
  SetText(dialog, IDC_DEMANDING_CHECK, IDS_DEMANDING_CHECK);
  SetText(dialog, IDCANCEL, IDS_DEMANDING_CANCEL);
  CheckDlgButton(dialog, IDC_DEMANDING_CHECK, o.flag ? BST_CHECKED : BST_UNCHECKED);
  for (int item : kItems) {
    std::string text = shape == kListItems ? Shown(item) : std::to_string(item - kItems[0] + 1);
    SendDlgItemMessageA(dialog, IDC_DEMANDING_LIST, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendDlgItemMessageA(dialog, IDC_DEMANDING_LIST, CB_SETCURSEL, static_cast<WPARAM>(o.item), 0);
  if (shape == kCrowded) {
    for (int i = 0; i < kCrowd; ++i) {
      CreateWindowExA(
          0, "Static", "x", WS_CHILD | WS_VISIBLE, 230 + i % 50, 4 + i / 50, 4, 4, dialog,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_DEMANDING_CROWD + i)), module, NULL);
    }
  }
  return TRUE;
}

INT_PTR OnOptionsOk(HWND dialog) {
  Options o = {
      IsDlgButtonChecked(dialog, IDC_DEMANDING_CHECK) == BST_CHECKED,
      static_cast<int>(SendDlgItemMessageA(dialog, IDC_DEMANDING_LIST, CB_GETCURSEL, 0, 0))};
  if (o.item < 0 || o.item > 2) o.item = 0;
  StoreOptions(o);
  EndDialog(dialog, remembered_values);
  return TRUE;
}

INT_PTR OnAboutInit(HWND dialog, LPARAM) {
  SetUpSlowly();
  SetText(dialog, 0, IDS_DEMANDING_ABOUT_CAPTION);
  SetText(dialog, IDC_DEMANDING_ABOUT_TEXT, IDS_DEMANDING_ABOUT_TEXT);
  return TRUE;
}

int32_t WINAPI ShowOptions(HWND parent) {
  return static_cast<int32_t>(DialogBoxParamA(
      module, MAKEINTRESOURCEA(Template(IDD_DEMANDING_OPTIONS, IDD_DEMANDING_OPTIONS_HIDDEN)),
      parent, TestDialogProc<OnOptionsInit, OnOptionsOk>, reinterpret_cast<LPARAM>(option_values)));
}

int32_t WINAPI ShowAbout(HWND parent) {
  return static_cast<int32_t>(DialogBoxParamA(
      module, MAKEINTRESOURCEA(Template(IDD_DEMANDING_ABOUT, IDD_DEMANDING_ABOUT_HIDDEN)), parent,
      TestDialogProc<OnAboutInit, EndWithNothing>, 0));
}

// ---- Texts, probe and conversion ----

int32_t WINAPI GetText(int32_t use_language_file, uint32_t, int32_t id, char* out, int32_t max) {
  out[0] = '\0';
  if (!ServesText(id, commands, kCommandCount)) return 0;
  if (shape != kSimpleCut && shape != kCutsTheEnd) {
    return Text(use_language_file != 0, id + kTextIdOffset, out, max);
  }
  // The whole text first, then as much of its beginning (or of its end) as the buffer holds.
  char whole[4096];
  int32_t length = Text(use_language_file != 0, id + kTextIdOffset, whole, sizeof whole);
  const char* kept = whole;
  if (shape == kCutsTheEnd && length > max - 1) kept += length - (max - 1);
  lstrcpynA(out, kept, max);
  return lstrlenA(out);
}

int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
  return ProbeSignature(kSignature, data, length);
}

// The body is the text, through the reader's recoding, in one block of its own size.
int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text, int32_t* out_length,
                       uint32_t, uint32_t) {
  ParseOptions();
  return ConvertBodyAsItStands(descriptor, kSignature, data, length, out_text, out_length);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
    shape = ChosenByName("DEMANDING_SHAPE", kShapes, kPlain);
  }
  return TRUE;
}

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  commands[0] = {DEMANDING_ABOUT_COMMAND, ShowAbout};
  return FillPluginHalf(
      descriptor, {"Demanding test plug-in", kOptionNames, option_values, kOptionCount, "*.dmd",
                   commands, kCommandCount, GetText, ShowOptions, Probe, Convert});
}
