// Another plug-in for the workbench's tests, unlike the template in everything the workbench must
// learn from the DLL: five options (a text, two check boxes, a radio pair and a list), four
// commands with numbers of their own, two of whose dialogs have the same controls, one of them
// opened from its template's bytes, and other control and text identifiers. It shares the
// template's language-file rules (lang/), as every converter does. Not part of the product.
#include <string.h>

#include "kit/contract/descriptor.h"
#include "kit/tests/other_plugin/other_ids.h"
#include "kit/tests/support/fixed_words.h"
#include "kit/tests/support/test_plugin_dialogs.h"
#include "kit/tests/support/test_plugin_format.h"
#include "kit/tests/support/test_plugin_texts.h"
#include "profile.h"

namespace {

// Static state, zero at load: DllMain writes the module, the entry the descriptor and commands,
// the Jump dialog goto_position, the Options dialog and the Reset command option_values.
HINSTANCE module;
PluginDescriptor descriptor;
const int32_t kCommandCount = 4;
PluginCommand commands[kCommandCount];
char option_values[kOptionValuesSize];
const char kOptionNames[] = "NAME\0FAST\0SAFE\0MODE\0LEVEL\0";
const int32_t kOptionCount = 5;
uint32_t text_end;

const char* const kLevels[] = {"Low", "High"};

// clang-format off
const int32_t kOptionsTexts[] = {
    -1,                   IDS_OTHER_OPTIONS_CAPTION,
    IDC_OTHER_NAME_LABEL, IDS_OTHER_NAME_LABEL,
    IDC_OTHER_FAST,       IDS_OTHER_FAST,
    IDC_OTHER_SAFE,       IDS_OTHER_SAFE,
    IDC_OTHER_MODE_GROUP, IDS_OTHER_MODE_GROUP,
    IDC_OTHER_MODE_A,     IDS_OTHER_MODE_A,
    IDC_OTHER_MODE_B,     IDS_OTHER_MODE_B,
    IDCANCEL,             IDS_OTHER_CANCEL,
    0,
};
const int32_t kInfoTexts[] = {
    -1,                  IDS_OTHER_INFO_CAPTION,
    IDC_OTHER_INFO_TEXT, IDS_OTHER_INFO_TEXT,
    0,
};
const int32_t kJumpTexts[] = {
    -1,                    IDS_OTHER_JUMP_CAPTION,
    IDC_OTHER_JUMP_START,  IDS_OTHER_JUMP_START,
    IDC_OTHER_JUMP_FINISH, IDS_OTHER_JUMP_FINISH,
    IDCANCEL,              IDS_OTHER_CANCEL,
    0,
};
const int32_t kCountTexts[] = {
    -1,                  IDS_OTHER_COUNT_CAPTION,
    IDC_OTHER_INFO_TEXT, IDS_OTHER_COUNT_TEXT,
    0,
};
const int32_t kResetTexts[] = {
    -1,                   IDS_OTHER_RESET_CAPTION,
    IDC_OTHER_RESET_TEXT, IDS_OTHER_RESET_TEXT,
    IDCANCEL,             IDS_OTHER_CANCEL,
    0,
};
// clang-format on

void Localize(HWND dialog, const int32_t* table) {
  LocalizeTestDialog(dialog, table, module, descriptor);
}

// ---- Options: five NUL-terminated fields, the name, "1" or "0" twice, "A" or "B", a digit ----

struct Options {
  char name[128];
  bool fast, safe, mode_b;
  int32_t level;
};

Options ParseOptions() {
  Options o = {};
  char text[kOptionValuesSize + 1];
  memcpy(text, option_values, kOptionValuesSize);
  text[kOptionValuesSize] = '\0';
  const char* fields[kOptionCount];
  const char* at = text;
  for (int32_t i = 0; i < kOptionCount; ++i) {
    fields[i] = at;
    at += strlen(at);
    if (at < text + kOptionValuesSize) ++at;
  }
  lstrcpynA(o.name, fields[0], sizeof o.name);
  o.fast = strcmp(fields[1], "1") == 0;
  o.safe = strcmp(fields[2], "1") == 0;
  o.mode_b = strcmp(fields[3], "B") == 0;
  o.level = strcmp(fields[4], "1") == 0 ? 1 : 0;
  return o;
}

void StoreOptions(const Options& o) {
  char* out = option_values;
  const char* fields[kOptionCount] = {o.name, o.fast ? "1" : "0", o.safe ? "1" : "0",
                                      o.mode_b ? "B" : "A", o.level == 1 ? "1" : "0"};
  for (const char* field : fields) {
    size_t size = strlen(field) + 1;
    memcpy(out, field, size);
    out += size;
  }
}

LPARAM remembered_values;

INT_PTR OnOptionsInit(HWND dialog, LPARAM values) {
  remembered_values = values;
  Options o = ParseOptions();
  Localize(dialog, kOptionsTexts);
  SendDlgItemMessageA(dialog, IDC_OTHER_NAME, EM_LIMITTEXT, sizeof o.name - 1, 0);
  SetDlgItemTextA(dialog, IDC_OTHER_NAME, o.name);
  CheckDlgButton(dialog, IDC_OTHER_FAST, o.fast ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_OTHER_SAFE, o.safe ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, o.mode_b ? IDC_OTHER_MODE_B : IDC_OTHER_MODE_A, BST_CHECKED);
  for (const char* level : kLevels) {
    SendDlgItemMessageA(dialog, IDC_OTHER_LEVEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level));
  }
  SendDlgItemMessageA(dialog, IDC_OTHER_LEVEL, CB_SETCURSEL, static_cast<WPARAM>(o.level), 0);
  return TRUE;
}

INT_PTR OnOptionsOk(HWND dialog) {
  Options o = {};
  GetDlgItemTextA(dialog, IDC_OTHER_NAME, o.name, sizeof o.name);
  o.fast = IsDlgButtonChecked(dialog, IDC_OTHER_FAST) == BST_CHECKED;
  o.safe = IsDlgButtonChecked(dialog, IDC_OTHER_SAFE) == BST_CHECKED;
  o.mode_b = IsDlgButtonChecked(dialog, IDC_OTHER_MODE_B) == BST_CHECKED;
  o.level = static_cast<int32_t>(SendDlgItemMessageA(dialog, IDC_OTHER_LEVEL, CB_GETCURSEL, 0, 0));
  StoreOptions(o);
  EndDialog(dialog, remembered_values);
  return TRUE;
}

// ---- The four commands ----

// Info and Count: a text and OK; the dialog's text table comes as its parameter.
INT_PTR OnNoteInit(HWND dialog, LPARAM texts) {
  Localize(dialog, reinterpret_cast<const int32_t*>(texts));
  return TRUE;
}

INT_PTR OnJumpInit(HWND dialog, LPARAM) {
  Localize(dialog, kJumpTexts);
  CheckDlgButton(dialog, IDC_OTHER_JUMP_START, BST_CHECKED);
  return TRUE;
}

INT_PTR OnJumpOk(HWND dialog) {
  bool start = IsDlgButtonChecked(dialog, IDC_OTHER_JUMP_START) == BST_CHECKED;
  descriptor.goto_position = start ? 0 : text_end;
  EndDialog(dialog, kGoToChosen);
  return TRUE;
}

INT_PTR OnResetInit(HWND dialog, LPARAM) {
  Localize(dialog, kResetTexts);
  return TRUE;
}

INT_PTR OnResetOk(HWND dialog) {
  memset(option_values, 0, sizeof option_values);
  EndDialog(dialog, 0);
  return TRUE;
}

int32_t Run(int template_id, DLGPROC procedure, LPARAM parameter, HWND parent) {
  return static_cast<int32_t>(
      DialogBoxParamA(module, MAKEINTRESOURCEA(template_id), parent, procedure, parameter));
}

int32_t WINAPI ShowOptions(HWND parent) {
  return Run(IDD_OTHER_OPTIONS, TestDialogProc<OnOptionsInit, OnOptionsOk>,
             reinterpret_cast<LPARAM>(option_values), parent);
}
int32_t WINAPI ShowInfo(HWND parent) {
  return Run(IDD_OTHER_INFO, TestDialogProc<OnNoteInit, EndWithNothing>,
             reinterpret_cast<LPARAM>(kInfoTexts), parent);
}
int32_t WINAPI ShowJump(HWND parent) {
  return Run(IDD_OTHER_JUMP, TestDialogProc<OnJumpInit, OnJumpOk>, 0, parent);
}
int32_t WINAPI ShowReset(HWND parent) {
  return Run(IDD_OTHER_RESET, TestDialogProc<OnResetInit, OnResetOk>, 0, parent);
}

// From the bytes of its template, as a plug-in that edits a template before showing it would.
int32_t WINAPI ShowCount(HWND parent) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDD_OTHER_COUNT), RT_DIALOG);
  HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
  const void* bytes = loaded != NULL ? LockResource(loaded) : NULL;
  if (bytes == NULL) return -1;
  return static_cast<int32_t>(
      DialogBoxIndirectParamA(module, static_cast<const DLGTEMPLATE*>(bytes), parent,
                              TestDialogProc<OnNoteInit, EndWithNothing>,
                              reinterpret_cast<LPARAM>(kCountTexts)));
}

// ---- Texts, probe and conversion ----

int32_t WINAPI GetText(int32_t use_language_file, uint32_t, int32_t id, char* out, int32_t max) {
  out[0] = '\0';
  if (!ServesText(id, commands, kCommandCount)) return 0;
  return LoadServedText(module, descriptor, use_language_file, id, out, max);
}

int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
  return ProbeSignature(kTestSignature, data, length);
}

// The body as it stands, through the reader's recoding, in one block of its own size.
int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text, int32_t* out_length,
                       uint32_t, uint32_t) {
  ParseOptions();
  int32_t result =
      ConvertBodyAsItStands(descriptor, kTestSignature, data, length, out_text, out_length);
  if (result == kConverted) text_end = static_cast<uint32_t>(*out_length);
  return result;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) module = instance;
  return TRUE;
}

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  commands[0] = {OTHER_INFO_COMMAND, ShowInfo};
  commands[1] = {OTHER_JUMP_COMMAND, ShowJump};
  commands[2] = {OTHER_RESET_COMMAND, ShowReset};
  commands[3] = {OTHER_COUNT_COMMAND, ShowCount};
  return FillPluginHalf(descriptor, {"Other test plug-in", kOptionNames, option_values,
                                     kOptionCount, CONVERTER_FILE_MASK, commands, kCommandCount,
                                     GetText, ShowOptions, Probe, Convert});
}
