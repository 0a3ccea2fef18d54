// A plug-in that fails in the ways the reader window must survive, chosen by what it is asked: the
// byte after the signature of a document chooses how its converter ends or what text it hands
// over, its Options dialog crashes as it opens, the dialog of its first command never answers,
// and that of its second waits for the user. Built beside the reader window's tests; not part of
// the product.
#include <stdlib.h>
#include <string.h>

#include "contract/descriptor.h"
#include "profile.h"
#include "tests/support/fixed_words.h"
#include "tests/support/test_plugin_format.h"

// Two commands, with the template's numbers (a test plug-in has no command table of its own).
static const int32_t kAboutCommandId = 51;
static const int32_t kGoToCommandId = 52;
static const int32_t kCommandCount = 2;

static PluginDescriptor descriptor;
static PluginCommand commands[2];
static char option_values[kOptionValuesSize];
static const char option_names[] = "E\0RB\0CHB\0COMBS\0";
static volatile int spinning = 1;
static int* volatile nowhere = NULL;
static char static_text[] = "text";
static HINSTANCE instance;

// The text every good conversion gives.
static const char kText[] = "text";
static const int32_t kTextLength = sizeof(kText) - 1;

static int32_t WINAPI GetText(int32_t, uint32_t, int32_t id, char* out, int32_t max) {
  lstrcpynA(out, id == kMenuId ? "Hostile" : "Hostile text", max);
  return lstrlenA(out);
}

// A function of a system DLL, fetched by name rather than imported.
static void* SystemFunction(const char* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(module), name));
}

static int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
  if (length < kTestSignatureLength) return kProbeDeclined;
  return memcmp(data, kTestSignature, kTestSignatureLength) == 0 ? kProbeClaimed : kProbeDeclined;
}

static char* TextBlock(HGLOBAL block) {
  if (block != NULL) memcpy(block, kText, kTextLength);
  return static_cast<char*>(block);
}

// Ends, hangs or gives a text of the kind that `how` names; a text of the right kind otherwise.
static int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text,
                              int32_t* out_length, uint32_t, uint32_t) {
  const char how =
      length > static_cast<int32_t>(kTestSignatureLength) ? data[kTestSignatureLength] : 0;
  static char* earlier_block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, kTextLength));
  typedef void(WINAPI * EndFunction)(UINT);
  typedef void(WINAPI * MoveFunction)(void*, const void*, SIZE_T);
  typedef HGLOBAL(WINAPI * AllocFunction)(UINT, SIZE_T);
  *out_length = kTextLength;
  switch (how) {
    case 'c':  // a crash in the plug-in's code
      *nowhere = 1;
      break;
    case 'k':  // a crash in the system's code
      reinterpret_cast<MoveFunction>(SystemFunction("ntdll.dll", "RtlMoveMemory"))(nowhere, data,
                                                                                   4);
      break;
    case 'e':
      ExitProcess(0);
    case 'g':
      reinterpret_cast<EndFunction>(SystemFunction("kernel32.dll", "ExitProcess"))(2);
      break;
    case 'x':
      exit(4);
    case 'a':
      abort();
    case 't':
      ExitThread(0);
    case 'h':
      while (spinning) {
      }
      break;
    case 'm':  // a moveable handle
      *out_text = static_cast<char*>(GlobalAlloc(GMEM_MOVEABLE, kTextLength));
      return kConverted;
    case 's':  // static storage
      *out_text = static_text;
      return kConverted;
    case 'o':  // a block from an earlier call
      *out_text = TextBlock(earlier_block);
      return kConverted;
    case 'f': {  // a block freed already
      char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, kTextLength));
      GlobalFree(block);
      *out_text = block;
      return kConverted;
    }
    case 'l':  // a length beyond the block
      *out_text = TextBlock(GlobalAlloc(GMEM_FIXED, kTextLength));
      *out_length = 10 * kTextLength;
      return kConverted;
    case 'p':  // right: GlobalAlloc as GetProcAddress gives it
      *out_text = TextBlock(reinterpret_cast<AllocFunction>(
          SystemFunction("kernel32.dll", "GlobalAlloc"))(GMEM_FIXED, kTextLength));
      return kConverted;
    case 'r':  // right: a fixed block grown by GlobalReAlloc
      *out_text = TextBlock(GlobalReAlloc(GlobalAlloc(GMEM_FIXED, 1), kTextLength, GMEM_MOVEABLE));
      return kConverted;
    default:
      break;
  }
  *out_text = TextBlock(GlobalAlloc(GMEM_FIXED, kTextLength));
  return kConverted;
}

static INT_PTR CALLBACK CrashingDialog(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) *nowhere = 1;
  return FALSE;
}

static INT_PTR CALLBACK HangingDialog(HWND, UINT message, WPARAM, LPARAM) {
  while (message == WM_INITDIALOG && spinning) {
  }
  return FALSE;
}

// Ends with 7 when closed.
static INT_PTR CALLBACK WaitingDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (wparam == IDOK || wparam == IDCANCEL)) {
    EndDialog(dialog, 7);
    return TRUE;
  }
  return FALSE;
}

// A dialog without controls, from a template in memory.
static int32_t OpenDialog(HWND owner, DLGPROC procedure) {
  alignas(4) static const WORD kTemplate[] = {
      0x0080, 0x80C8,           // style: WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
      0,      0,                // extended style
      0,                        // no controls
      10,     10,     160, 60,  // place and size
      0,      0,      0,        // no menu, the dialog class, no caption
  };
  return static_cast<int32_t>(DialogBoxIndirectParamA(
      instance, reinterpret_cast<LPCDLGTEMPLATEA>(kTemplate), owner, procedure, 0));
}

static int32_t WINAPI ShowOptions(HWND owner) { return OpenDialog(owner, CrashingDialog); }
static int32_t WINAPI HangInADialog(HWND owner) { return OpenDialog(owner, HangingDialog); }
static int32_t WINAPI WaitForTheUser(HWND owner) { return OpenDialog(owner, WaitingDialog); }

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  commands[0] = {kAboutCommandId, HangInADialog};
  commands[1] = {kGoToCommandId, WaitForTheUser};
  return FillPluginHalf(
      descriptor, {"Hostile test plug-in", option_names, option_values, 4, CONVERTER_FILE_MASK,
                   commands, kCommandCount, GetText, ShowOptions, Probe, Convert});
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) instance = module;
  return TRUE;
}
