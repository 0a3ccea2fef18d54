// Running and printing the plug-in's dialogs.
#include "tools/workbench/dialog_runs.h"

#include <stdio.h>

#include "tools/workbench/call_audit.h"
#include "tools/workbench/console_text.h"
#include "tools/workbench/crash_guard.h"
#include "tools/workbench/plugin_image.h"

// A kind that is neither the Options nor the About dialog, kNoDialog included, is taken as the
// Go-to dialog.
ShowDialogCallback DialogCallback(const PluginDescriptor& d, DialogKind dialog) {
  if (dialog == kOptionsDialog) return d.show_options;
  return CommandHandler(d, dialog == kAboutDialog ? kAboutCommandId : kGoToCommandId);
}

DialogRun RunPluginDialog(StandInReader* reader, DialogKind dialog, DialogPress press,
                          const std::function<void(HWND)>& action) {
  // The descriptor is dereferenced at once, so `reader` must already have a plug-in open.
  ShowDialogCallback show = DialogCallback(*reader->descriptor(), dialog);
  if (show == NULL) return DialogRun();
  DialogScript script;
  script.press = press;
  script.action = action;
  const char* callback = dialog == kOptionsDialog ? "show_options"
                         : dialog == kAboutDialog ? "the About command's handler"
                                                  : "the Go-to command's handler";
  DialogExpected expected;
  // Destroyed only after RunDialog has returned, so the name covers the whole life of the dialog.
  InCallback in(callback);
  return RunDialog([show](HWND owner) { return show(owner); }, script);
}

bool GoToPosition(StandInReader* reader, GoToChoice choice, uint32_t* position) {
  // The radio button is clicked through the action, which runs before the press of OK, so the
  // plug-in sees the choice when it handles OK.
  DialogRun run = RunPluginDialog(reader, kGoToDialog, DialogPress::kOkButton,
                                  [choice](HWND dialog) { ClickButton(dialog, choice); });
  *position = reader->descriptor()->goto_position;
  // `position` has been written by now even when this is false; it then holds whatever the
  // descriptor's field held, so callers must test the result first.
  return run.opened && !run.timed_out && run.result == kGoToChosen;
}

// The values lie back to back, each with its own NUL: with three names, "a\0\0b\0" gives "a", ""
// and "b". An empty value does not end the list, so the number of names does. A null or unreadable
// block gives fewer fields than names.
std::vector<std::string> OptionFields(const PluginDescriptor& d) {
  std::vector<std::string> fields;
  const char* value = d.option_values;
  std::string value_text;
  for (size_t i = 0; i < OptionNames(d).size() && value != NULL; ++i) {
    // The limit counts the NUL, so the longest value taken has 511 characters.
    if (!ReadText(value, 512, &value_text)) break;
    fields.push_back(value_text);
    value += value_text.size() + 1;
  }
  return fields;
}

// A button's kind from its style: what its check state means.
static const char* ButtonState(const ControlSnapshot& c) {
  // The type bits hold one number, not separate flags, so they are compared as a whole.
  switch (c.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return c.check_state == BST_CHECKED ? "checked" : "unchecked";
    case BS_DEFPUSHBUTTON:
      return "default button";
    default:
      return "";
  }
}

void PrintSnapshot(const DialogSnapshot& shown) {
  printf("caption       %s\n", Shown(shown.caption).c_str());
  for (const ControlSnapshot& c : shown.controls) {
    printf("control %-5d %-9s %s", c.id, c.class_name.c_str(), Shown(c.text).c_str());
    if (c.check_state >= 0 && *ButtonState(c) != '\0') printf("  %s", ButtonState(c));
    if (c.text_limit >= 0) printf("  limit %d", c.text_limit);
    // A selection of -1 is still printed, as "selected -1"; a lower one leaves the items out.
    if (c.selection >= -1 && !c.items.empty()) {
      printf("  items");
      for (const std::string& item : c.items) printf(" %s", Shown(item).c_str());
      printf("  selected %d", c.selection);
    }
    if (!c.enabled) printf("  disabled");
    if (!c.visible) printf("  hidden");
    printf("\n");
  }
}
