// A deliberately broken plug-in for the workbench's tests: the entry and descriptor of a real
// one, with one fault chosen when it is built (BROKEN_FAULT), so that `workbench check` and
// `workbench info` can be shown to catch it. It is not part of the product.
#include "plugin/descriptor.h"

#define FAULT_SIZE 1     // the descriptor claims 148 bytes
#define FAULT_OVERRUN 2  // the converter writes one byte past its block
#define FAULT_LENGTH 3   // the converter stores a length longer than its block
#define FAULT_CRASH 4    // the converter reads the body without looking at the length
#define FAULT_LEAK 5     // every text request leaves two blocks and a handle behind
#define FAULT_HANG 6     // the probe never returns for an empty document

static PluginDescriptor descriptor;
static PluginCommand commands[2];
static char option_values[268];
static const char option_names[] = "E\0RB\0CHB\0COMBS\0";
static volatile int spinning = 1;

static int32_t WINAPI GetText(int32_t, uint32_t, int32_t id, char* out, int32_t max) {
  out[0] = '\0';
#if BROKEN_FAULT == FAULT_LEAK
  GlobalAlloc(GMEM_FIXED, 64);
  HeapAlloc(GetProcessHeap(), 0, 64);
  CreateEventA(NULL, FALSE, FALSE, NULL);
#endif
  if (id != 1 && id != 2 && id != 3 && id != 50 && id != 51 && id != 52) return 0;
  lstrcpynA(out, "Broken", max);
  return lstrlenA(out);
}

static int32_t WINAPI ShowNothing(HWND) { return 0; }

static int32_t WINAPI Probe(const uint8_t* data, uint32_t length, uint32_t) {
#if BROKEN_FAULT == FAULT_HANG
  while (length == 0 && spinning) {
  }
#endif
  if (length < 8) return -2;
  return data[0] == '/' && data[1] == '/' ? -2 : -1;
}

// Copies the body into a block of its own size; the faults break that in one place each.
static int32_t WINAPI Convert(const uint8_t* data, int32_t length, char** out_text,
                              int32_t* out_length, uint32_t, uint32_t) {
#if BROKEN_FAULT == FAULT_CRASH
  volatile uint8_t first = data[8];
  (void)first;
#endif
  int32_t body = length > 8 ? length - 8 : 0;
  char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(body) + 1));
  if (block == NULL) {
    *out_length = 0;
    return 2;
  }
  for (int32_t i = 0; i < body; ++i) block[i] = static_cast<char>(data[8 + i]);
  block[body] = '\0';
#if BROKEN_FAULT == FAULT_OVERRUN
  block[body + 1] = '\0';
#endif
  *out_text = block;
  *out_length = body;
#if BROKEN_FAULT == FAULT_LENGTH
  *out_length = body + 10;
#endif
  return length >= 8 ? 0 : 1;
}

extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry() {
  PluginDescriptor& d = descriptor;
  d.size = BROKEN_FAULT == FAULT_SIZE ? 148 : sizeof(PluginDescriptor);
  d.name = "Broken test plug-in";
  d.fixed_8 = 10;
  d.fixed_16 = 1;
  d.option_names = option_names;
  d.option_values = option_values;
  d.fixed_28 = -2;
  d.option_count = 4;
  d.fixed_40 = -1;
  d.file_mask = "*.mtff";
  d.fixed_52 = 1;
  d.menu_id = 50;
  d.command_count = 2;
  d.commands = commands;
  d.get_text = GetText;
  d.show_options = ShowNothing;
  d.probe = Probe;
  d.convert = Convert;
  commands[0].command_id = 51;
  commands[0].handler = ShowNothing;
  commands[1].command_id = 52;
  commands[1].handler = ShowNothing;
  return &d;
}
