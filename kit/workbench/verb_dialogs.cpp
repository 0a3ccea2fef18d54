// options, command, about and goto: one of the plug-in's dialogs, for a person or headless.
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "kit/workbench/call_audit.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/template_watch.h"
#include "kit/workbench/verbs.h"

// The N of command N: a command's number, above 0 as the reader's command numbers are.
static bool CommandNumber(const Arguments& arguments, DialogKind* number) {
  uint32_t value = 0;
  const std::string& text = arguments.positional[1];
  if (!ParseUnsigned(text, &value) || value == 0 || value > INT32_MAX) {
    ReportBadInput(arguments, "N is a command's number, 1 to 2147483647, not \"" + text + "\"");
    return false;
  }
  *number = static_cast<DialogKind>(value);
  return true;
}

// options opens the Options dialog, command N the dialog of command N; about and goto the first
// and the second command of the plug-in's table, which are About and Go-to in the template.
// kNoDialog when the plug-in has no such command.
static DialogKind KindOfVerb(const char* verb, DialogKind number, const PluginDescriptor& d) {
  if (strcmp(verb, "options") == 0) return kOptionsDialog;
  std::vector<DialogKind> dialogs = PluginDialogs(d);
  if (strcmp(verb, "command") == 0) {
    return std::find(dialogs.begin() + 1, dialogs.end(), number) != dialogs.end() ? number
                                                                                  : kNoDialog;
  }
  size_t place = strcmp(verb, "about") == 0 ? 1 : 2;
  return place < dialogs.size() ? dialogs[place] : kNoDialog;
}

// "51, 52": the numbers of the plug-in's commands, or "none".
static std::string CommandList(const PluginDescriptor& d) {
  std::string list;
  for (DialogKind dialog : PluginDialogs(d)) {
    if (dialog == kOptionsDialog) continue;
    list += (list.empty() ? "" : ", ") + std::to_string(dialog);
  }
  return list.empty() ? "none" : list;
}

static void PrintOptionFields(const char* label, const std::vector<std::string>& fields) {
  printf("%-13s", label);
  for (const std::string& field : fields) printf(" %s", Shown(field).c_str());
  printf("\n");
}

// Cancel as a user would: the Cancel button, or Escape where the dialog has none.
static void Cancel(HWND dialog, bool* has_cancel) {
  *has_cancel = GetDlgItem(dialog, IDCANCEL) != NULL;
  if (*has_cancel) {
    ClickButton(dialog, IDCANCEL);
  } else {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
}

// Headless: read the dialog, press the button, show what came back.
static int RunHeadless(StandInReader* reader, DialogKind kind, bool ok) {
  PluginDescriptor& d = *reader->descriptor();
  std::vector<std::string> fields_before = OptionFields(d);
  uint32_t goto_before = d.goto_position;
  bool has_cancel = true;
  DialogRun run = ok ? RunPluginDialog(reader, kind, DialogPress::kOkButton)
                     : RunPluginDialog(reader, kind, DialogPress::kNone,
                                       [&has_cancel](HWND dialog) { Cancel(dialog, &has_cancel); });
  if (!run.opened) {
    printf("dialog        did not open (result %d)\n", run.result);
    return kExitFindings;
  }
  printf("dialog        %s\n", DialogName(kind).c_str());
  if (run.shown.template_id != kNoTemplate) {
    printf("template      %d\n", run.shown.template_id);
  } else {
    printf("template      none of the plug-in's dialog resources by number\n");
  }
  PrintSnapshot(run.shown);
  printf("focus         %d (the control the dialog gave the focus to)\n", run.initial_focus_id);
  printf("pressed       %s\n", ok           ? "OK"
                               : has_cancel ? "Cancel"
                                            : "Escape (there is no Cancel button)");
  printf("result        %d", run.result);
  if (kind == kOptionsDialog && run.result == reinterpret_cast<intptr_t>(d.option_values)) {
    printf(" (the address of option_values)");
  }
  printf("\n");
  if (run.timed_out && !run.could_not_press.empty()) {
    printf("could not press %s: %s; the safety timer ended the dialog\n", ok ? "OK" : "Cancel",
           run.could_not_press.c_str());
  } else if (run.timed_out) {
    printf("out of order: the dialog did not close; the safety timer ended it\n");
  }
  if (run.unowned) printf("out of order: the dialog was opened without the owner it was given\n");
  if (kind == kOptionsDialog) {
    PrintOptionFields("options was", fields_before);
    PrintOptionFields("options now", OptionFields(d));
  }
  // Only a command that answers kGoToChosen has chosen a position (check tells whether any
  // other leaves it alone).
  if (kind != kOptionsDialog && run.result == kGoToChosen) {
    printf("goto_position %lu -> %lu\n", static_cast<unsigned long>(goto_before),
           static_cast<unsigned long>(d.goto_position));
  }
  const bool not_closed = run.timed_out && run.could_not_press.empty();
  return not_closed || run.unowned ? kExitFindings : kExitOk;
}

int RunDialog(const Arguments& arguments) {
  std::string press = arguments.Value("--press");
  if (arguments.Has("--press") && press != "ok" && press != "cancel") {
    return ReportBadInput(arguments, "--press takes ok or cancel, not \"" + press + "\"");
  }
  const bool by_number = strcmp(arguments.verb->name, "command") == 0;
  DialogKind number = kNoDialog;
  if (by_number && !CommandNumber(arguments, &number)) return kExitBadInput;
  StandInReader reader;
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  DialogKind kind = KindOfVerb(arguments.verb->name, number, *reader.descriptor());
  if (kind == kNoDialog && by_number) {
    return ReportBadInput(arguments, "the plug-in has no command " + std::to_string(number) +
                                         "; its commands: " + CommandList(*reader.descriptor()));
  }
  if (kind == kNoDialog) {
    fprintf(stderr, "workbench %s: the plug-in's command table has no such command\n",
            arguments.verb->name);
    return kExitFindings;
  }
  ShowDialogCallback show = DialogCallback(*reader.descriptor(), kind);
  if (show == NULL) {
    fprintf(stderr, "workbench %s: the plug-in has no callback for the %s (its slot is null)\n",
            arguments.verb->name, DialogName(kind).c_str());
    return kExitFindings;
  }
  if (arguments.Has("--press")) return RunHeadless(&reader, kind, press == "ok");
  // For a person: the dialog runs until they close it; the reader's window is the desktop.
  fprintf(stderr,
          "workbench %s: the dialog waits for you to close it (headless: --press ok|cancel)\n",
          arguments.verb->name);
  int32_t result = 0;
  {
    WaitingForAPerson person;
    DialogExpected expected;
    InCallback in(kind == kOptionsDialog ? "show_options" : "the command's handler");
    result = show(NULL);
  }
  printf("result        %d\n", result);
  if (kind == kOptionsDialog) PrintOptionFields("options now", OptionFields(*reader.descriptor()));
  if (kind != kOptionsDialog && result == kGoToChosen) {
    printf("goto_position %lu\n", static_cast<unsigned long>(reader.descriptor()->goto_position));
  }
  return kExitOk;
}
