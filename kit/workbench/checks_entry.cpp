// The entry check: every call gives the same descriptor, whole and in order, and writes the
// plug-in's half again while leaving the reader's half alone.
#include <string.h>

#include "kit/workbench/check_list.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/plugin_image.h"

namespace {

const int kEntryCalls = 1000;

void CheckCallback(CheckContext* c, const char* name, const void* code) {
  if (code == NULL) {
    c->Fail(std::string(name) + " is null");
  } else if (!IsInModule(c->reader->module(), code)) {
    c->Fail(std::string(name) + " points outside the plug-in");
  }
}

void CheckShape(CheckContext* c, const PluginDescriptor& d) {
  if (d.size != kDescriptorSize) {
    c->Fail("size is " + std::to_string(d.size) + ", not " + std::to_string(kDescriptorSize));
  }
  std::string text;
  if (!ReadText(d.name, 4096, &text)) c->Fail("name is not a readable text");
  if (!ReadText(d.file_mask, 4096, &text)) c->Fail("file_mask is not a readable text");
  CheckCallback(c, "get_text", reinterpret_cast<const void*>(d.get_text));
  CheckCallback(c, "show_options", reinterpret_cast<const void*>(d.show_options));
  CheckCallback(c, "probe", reinterpret_cast<const void*>(d.probe));
  CheckCallback(c, "convert", reinterpret_cast<const void*>(d.convert));
  if (d.command_count < 0 || d.command_count > kMostListed ||
      (d.command_count > 0 &&
       !IsReadable(d.commands, sizeof(PluginCommand) * static_cast<size_t>(d.command_count)))) {
    c->Fail("command_count " + std::to_string(d.command_count) +
            " does not match a readable table");
    return;
  }
  for (int32_t i = 0; i < d.command_count; ++i) {
    CheckCallback(c, ("handler of command " + std::to_string(d.commands[i].command_id)).c_str(),
                  reinterpret_cast<const void*>(d.commands[i].handler));
  }
}

// The reader scribbles over the plug-in's half and sets its own; the next call must restore the
// first and keep the second.
void CheckRestore(CheckContext* c, PluginDescriptor* d) {
  PluginDescriptor first = *d;
  PluginCommand first_command = d->command_count > 0 ? d->commands[0] : PluginCommand();
  d->size = 0;
  d->name = NULL;
  d->fixed_8 = 12345;
  d->menu_id = -7;
  d->get_text = NULL;
  d->convert = NULL;
  if (d->command_count > 0) d->commands[0].handler = NULL;
  d->reserved_12 = 0x1234;
  d->reserved_120[7] = 0x5678;
  d->goto_position = 77;
  PluginDescriptor* again = NULL;
  {
    InCallback in(kEntryName);
    again = c->reader->entry()();
  }
  if (again != d) {
    c->Fail("a later call of the entry returns another descriptor");
    return;
  }
  if (d->size != first.size || d->name != first.name || d->fixed_8 != first.fixed_8 ||
      d->menu_id != first.menu_id || d->get_text != first.get_text || d->convert != first.convert) {
    c->Fail("a later call of the entry does not write the plug-in's half again");
  }
  if (d->command_count > 0 && d->commands[0].handler != first_command.handler) {
    c->Fail("a later call of the entry does not fill the command table again");
  }
  if (d->reserved_12 != 0x1234 || d->reserved_120[7] != 0x5678) {
    c->Fail("the entry writes reserved words of the reader");
  }
  if (d->goto_position != 77) c->Fail("the entry changes goto_position");
  if (d->language_dir != first.language_dir || d->HostRecode != first.HostRecode) {
    c->Fail("the entry writes the reader's half");
  }
  d->goto_position = 0;
}

}  // namespace

void CheckEntry(CheckContext* c) {
  PluginDescriptor* d = c->reader->descriptor();
  CheckShape(c, *d);
  if (!c->problems.empty()) return;
  PluginDescriptor first = *d;
  for (int i = 0; i < kEntryCalls; ++i) {
    PluginDescriptor* again = NULL;
    {
      InCallback in(kEntryName);  // each call timed on its own
      again = c->reader->entry()();
    }
    if (again != d) {
      c->Fail("call " + std::to_string(i + 2) + " of the entry returns another descriptor");
      return;
    }
  }
  if (memcmp(&first, d, sizeof(first)) != 0) {
    c->Fail("the descriptor changes from one call of the entry to the next");
  }
  CheckRestore(c, d);
}
