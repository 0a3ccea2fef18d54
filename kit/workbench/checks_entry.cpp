// The entry check: every call gives the same descriptor, whole and in order, and writes the
// plug-in's half again while leaving the reader's half alone.
#include <string.h>

#include "kit/workbench/check_list.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/descriptor_problems.h"
#include "kit/workbench/plugin_image.h"

namespace {

const int kEntryCalls = 1000;

// Whatever info finds out of order fails the check too.
void CheckShape(CheckContext* c, const PluginDescriptor& d) {
  for (const std::string& problem : DescriptorProblems(d, c->reader->module())) c->Fail(problem);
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
