// A deliberately broken plug-in for the workbench's tests: the entry and descriptor of a real
// one, with one fault chosen when it is built (BROKEN_FAULT), so that the workbench can be shown
// to catch it. It converts documents of the test plug-ins' own format
// (tests/support/test_plugin_format.h); it is not part of the product.
#include <string.h>

#include "kit/contract/descriptor.h"
#include "kit/tests/support/fixed_words.h"
#include "kit/tests/support/test_plugin_format.h"
#include "profile.h"

#define FAULT_SIZE 1             // the descriptor claims 148 bytes
#define FAULT_OVERRUN 2          // the converter writes one byte past its block
#define FAULT_LENGTH 3           // the converter stores a length longer than its block
#define FAULT_CRASH 4            // the converter reads the body without looking at the length
#define FAULT_LEAK 5             // every text request leaves two blocks and a handle behind
#define FAULT_HANG 6             // the probe never returns for an empty document
#define FAULT_EXIT 7             // every callback ends the process with exit code 0
#define FAULT_STRAY_ADDRESS 8    // the entry returns 0x1234
#define FAULT_READ_ONLY 9        // the descriptor lies in read-only memory
#define FAULT_PAGE_END 10        // the descriptor begins 100 bytes before the end of its memory
#define FAULT_HIGH_ADDRESS 11    // the entry returns an address in the system's half
#define FAULT_NULL_SLOTS 12      // every callback slot is null
#define FAULT_DLLMAIN_HANG 13    // DllMain never returns
#define FAULT_TEXT_OVERRUN 14    // get_text writes 5,000 bytes whatever the buffer's size
#define FAULT_ANSWERS 15         // the converter's answer is wrong as the document asks (below)
#define FAULT_OWN_FILTER 16      // the probe installs its own crash filter, then crashes
#define FAULT_OTHER_IDENTITY 17  // its title, and so its identity line, is not the template's
#define FAULT_DLLMAIN_CRASH 18   // DllMain writes to address 0
#define FAULT_DLLMAIN_FALSE 19   // DllMain returns FALSE
#define FAULT_LONG_NAME 20       // the descriptor's name has 9,999 characters
#define FAULT_DECORATED 21       // the entry is exported under its decorated name only
#define FAULT_NEEDS_MISSING 22   // imports a DLL that is not on the search path
#define FAULT_QUIET_EXIT 23      // every callback ends the process past the guarded imports (below)
#define FAULT_DLLMAIN_QUIET_EXIT 24  // DllMain ends the process so, with exit code 0

#if BROKEN_FAULT == FAULT_NEEDS_MISSING
extern "C" __declspec(dllimport) int WINAPI MissingDependencyFunction();
#endif

// Two commands, with the template's numbers, each showing nothing.
static const int32_t kCommandNumbers[] = {51, 52};
static const int32_t kCommandCount = 2;

static PluginDescriptor descriptor;
static PluginCommand commands[kCommandCount];
static char option_values[kOptionValuesSize];
static const char option_names[] = "E\0RB\0CHB\0COMBS\0";
static volatile int spinning = 1;

#if BROKEN_FAULT == FAULT_QUIET_EXIT || BROKEN_FAULT == FAULT_DLLMAIN_QUIET_EXIT
// ExitProcess looked up by name: the call passes by the plug-in's import table, where a reader may
// have put a guard, and ends the process with a code that a finished run could give as well.
static void ExitQuietly(UINT code) {
  typedef void(WINAPI * ExitFunction)(UINT);
  ExitFunction exit_process = reinterpret_cast<ExitFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ExitProcess")));
  exit_process(code);
}
#endif

// FAULT_QUIET_EXIT: probe and convert end the process with code 0, the other callbacks with 1.
#if BROKEN_FAULT == FAULT_EXIT
#define END_PROCESS(quiet_code) ExitProcess(0)
#elif BROKEN_FAULT == FAULT_QUIET_EXIT
#define END_PROCESS(quiet_code) ExitQuietly(quiet_code)
#else
#define END_PROCESS(quiet_code)
#endif

static int32_t WINAPI GetText(int32_t, uint32_t, int32_t id, char* out, int32_t max) {
  END_PROCESS(1);
#if BROKEN_FAULT == FAULT_TEXT_OVERRUN
  memset(out, 'x', 5000);
  out[4999] = '\0';
  (void)max;
  return 4999;
#endif
  out[0] = '\0';
#if BROKEN_FAULT == FAULT_LEAK
  GlobalAlloc(GMEM_FIXED, 64);
  HeapAlloc(GetProcessHeap(), 0, 64);
  CreateEventA(NULL, FALSE, FALSE, NULL);
#endif
  if (!ServesText(id, commands, kCommandCount)) return 0;
  lstrcpynA(out, "Broken", max);
  return lstrlenA(out);
}

static int32_t WINAPI ShowNothing(HWND) {
  END_PROCESS(1);
  return 0;
}

#if BROKEN_FAULT == FAULT_OWN_FILTER
static LONG WINAPI OwnFilter(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }
#endif

static int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
  END_PROCESS(0);
#if BROKEN_FAULT == FAULT_HANG
  while (length == 0 && spinning) {
  }
#endif
#if BROKEN_FAULT == FAULT_OWN_FILTER
  SetUnhandledExceptionFilter(OwnFilter);
  *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(length & 0)) = 1;
#endif
  return ProbeSignature(kTestSignature, data, length);
}

#if BROKEN_FAULT == FAULT_ANSWERS
// The byte after the signature chooses the wrong answer: 'n' stores no block, 'm' a moveable
// handle, 's' a static buffer, 'z' a null text; all with result 0.
static bool WrongAnswer(const uint8_t* data, int32_t length, char** out_text, int32_t* out_length) {
  static char static_text[] = "static";
  if (length <= static_cast<int32_t>(kTestSignatureLength)) return false;
  *out_length = 6;
  switch (data[kTestSignatureLength]) {
    case 'n':
      return true;
    case 'm':
      *out_text = static_cast<char*>(GlobalAlloc(GMEM_MOVEABLE, 16));
      return true;
    case 's':
      *out_text = static_text;
      return true;
    case 'z':
      *out_text = NULL;
      return true;
    default:
      return false;
  }
}
#endif

// Copies the body into a block of its own size; the faults break that in one place each.
static int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text,
                              int32_t* out_length, uint32_t, uint32_t) {
  END_PROCESS(0);
#if BROKEN_FAULT == FAULT_CRASH
  volatile uint8_t first = data[kTestSignatureLength];
  (void)first;
#endif
#if BROKEN_FAULT == FAULT_ANSWERS
  if (WrongAnswer(data, length, out_text, out_length)) return kConverted;
#endif
  const int32_t signature = static_cast<int32_t>(kTestSignatureLength);
  int32_t body = length > signature ? length - signature : 0;
  char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(body) + 1));
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  for (int32_t i = 0; i < body; ++i) block[i] = static_cast<char>(data[signature + i]);
  block[body] = '\0';
#if BROKEN_FAULT == FAULT_OVERRUN
  block[body + 1] = '\0';
#endif
  *out_text = block;
  *out_length = body;
#if BROKEN_FAULT == FAULT_LENGTH
  *out_length = body + 10;
#endif
  return length >= signature ? kConverted : kNotThisFormat;
}

#if BROKEN_FAULT == FAULT_LONG_NAME
static char long_name[10000];
#endif

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
#if BROKEN_FAULT == FAULT_STRAY_ADDRESS
  return reinterpret_cast<PluginDescriptor*>(0x1234);
#elif BROKEN_FAULT == FAULT_HIGH_ADDRESS
  return reinterpret_cast<PluginDescriptor*>(0xFFFF0000u);
#elif BROKEN_FAULT == FAULT_READ_ONLY
  static const PluginDescriptor read_only = {};
  return const_cast<PluginDescriptor*>(&read_only);
#endif
#if BROKEN_FAULT == FAULT_PAGE_END
  // The descriptor in the last 100 bytes of a page: only the words that fit are written, and the
  // reader must not write the rest.
  static uint8_t* page =
      static_cast<uint8_t*>(VirtualAlloc(NULL, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  PluginDescriptor* placed = reinterpret_cast<PluginDescriptor*>(page + 4096 - 100);
  placed->size = kDescriptorSize;
  return placed;
#endif
  // A whole half first; then the fault this build is about spoils its words.
  const bool null_slots = BROKEN_FAULT == FAULT_NULL_SLOTS;
  commands[0] = {kCommandNumbers[0], null_slots ? NULL : ShowNothing};
  commands[1] = {kCommandNumbers[1], null_slots ? NULL : ShowNothing};
  PluginDescriptor& d = *FillPluginHalf(
      descriptor, {"Broken test plug-in", option_names, option_values, 4, CONVERTER_FILE_MASK,
                   commands, kCommandCount, GetText, ShowNothing, Probe, Convert});
  if (BROKEN_FAULT == FAULT_SIZE) d.size = kDescriptorSize - 4;
#if BROKEN_FAULT == FAULT_LONG_NAME
  memset(long_name, 'n', sizeof long_name - 1);
  d.name = long_name;
#endif
  if (null_slots) {
    d.get_text = NULL;
    d.show_options = NULL;
    d.probe = NULL;
    d.convert = NULL;
  }
  return &d;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
#if BROKEN_FAULT == FAULT_DLLMAIN_HANG
  while (spinning) {
  }
#elif BROKEN_FAULT == FAULT_DLLMAIN_CRASH
  *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(reason - DLL_PROCESS_ATTACH)) = 1;
#elif BROKEN_FAULT == FAULT_DLLMAIN_FALSE
  return FALSE;
#elif BROKEN_FAULT == FAULT_NEEDS_MISSING
  MissingDependencyFunction();
#elif BROKEN_FAULT == FAULT_DLLMAIN_QUIET_EXIT
  ExitQuietly(0);
#endif
  return TRUE;
}
