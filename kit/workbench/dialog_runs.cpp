// Running and printing the plug-in's dialogs.
#include "kit/workbench/dialog_runs.h"

#include <stdio.h>

#include "kit/workbench/call_audit.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/plugin_image.h"
#include "kit/workbench/template_watch.h"

ShowDialogCallback DialogCallback(const PluginDescriptor& d, DialogKind dialog) {
  if (dialog == kOptionsDialog) return d.show_options;
  // Any other dialog is a command's, and its kind is the command's number.
  return CommandHandler(d, dialog);
}

// The one place here where a dialog is opened: GoToPositions calls it for its trial run and once
// more for each radio button, and the label measuring passes its work as `action`.
DialogRun RunPluginDialog(StandInReader* reader, DialogKind dialog, DialogPress press,
                          const std::function<void(HWND)>& action) {
  ShowDialogCallback show = DialogCallback(*reader->descriptor(), dialog);
  if (show == NULL) return DialogRun();
  DialogScript script;
  script.press = press;
  script.action = action;
  // Declared before `in`, which gets a pointer to its characters, so the string is destroyed after
  // `in` and the pointer holds throughout the run.
  const std::string callback = dialog == kOptionsDialog
                                   ? "show_options"
                                   : "the handler of command " + std::to_string(dialog);
  // This object, `in` and `watch` surround the run by their lifetime: they are built before
  // RunDialog and end only when this function returns, in reverse order.
  DialogExpected expected;
  InCallback in(callback.c_str());
  TemplateWatch watch(reader->module());
  DialogRun run = RunDialog([show](HWND owner) { return show(owner); }, script);
  // Read after the dialog has run and while `watch` still exists; before RunDialog there would be
  // no template to name.
  run.shown.template_id = watch.opened();
  return run;
}

static bool IsRadioButton(const ControlSnapshot& c) {
  // The button type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared whole.
  DWORD type = c.style & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Works in two steps: a run confirmed untouched finds the command that answers kGoToChosen, then
// one fresh run for each radio button collects its position. A dialog with three radio buttons is
// thus opened four times and gives three positions.
std::vector<uint32_t> GoToPositions(StandInReader* reader) {
  std::vector<uint32_t> positions;
  for (DialogKind dialog : PluginDialogs(*reader->descriptor())) {
    if (dialog == kOptionsDialog) continue;
    DialogRun run = RunPluginDialog(reader, dialog, DialogPress::kOkButton);
    if (!run.opened || run.timed_out || run.result != kGoToChosen) continue;
    for (const ControlSnapshot& c : run.shown.controls) {
      if (!IsRadioButton(c)) continue;
      const int id = c.id;
      DialogRun chosen = RunPluginDialog(reader, dialog, DialogPress::kOkButton,
                                         [id](HWND window) { ClickButton(window, id); });
      // One failed run discards the whole list. Leaving out a single position would shift the
      // later ones, and they would no longer match the radio buttons by order.
      if (!chosen.opened || chosen.timed_out || chosen.result != kGoToChosen) return {};
      // Taken straight after its own run, since the next run may write the same field.
      positions.push_back(reader->descriptor()->goto_position);
    }
    // The search ends with the first command that answered, even when its dialog had no radio
    // button and the list is empty.
    return positions;
  }
  return positions;
}

// option_values holds its strings back to back, and the number of names says how many to read. For
// "on" and "7" the pointer moves on by 3, then by 2.
std::vector<std::string> OptionFields(const PluginDescriptor& d) {
  std::vector<std::string> fields;
  const char* value = d.option_values;
  std::string value_text;
  for (size_t i = 0; i < OptionNames(d).size() && value != NULL; ++i) {
    // A field that cannot be read within 512 ends the walk, because the start of the next one is
    // then unknown; the result may be shorter than the list of names.
    if (!ReadText(value, 512, &value_text)) break;
    fields.push_back(value_text);
    // The extra 1 steps over the terminating NUL, so an empty field is kept as an empty string and
    // does not end the list.
    value += value_text.size() + 1;
  }
  return fields;
}

// A button's kind from its style: what its check state means.
static const char* ButtonState(const ControlSnapshot& c) {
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
    // A selection of -1 still prints the items, followed by "selected -1"; a lower value or an
    // empty list prints nothing.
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
