// The dialogs as the reader opens them, their built-in texts, and language files for them.
#include "tests/blackbox/dialog_support.h"

ShowDialogCallback CommandHandler(const PluginDescriptor& d, int32_t command_id) {
  for (int32_t i = 0; i < d.command_count; ++i) {
    if (d.commands[i].command_id == command_id) return d.commands[i].handler;
  }
  return NULL;
}

static int32_t OpenCommand(PluginDescriptor& d, int32_t command_id, HWND owner) {
  ShowDialogCallback handler = CommandHandler(d, command_id);
  return handler != NULL ? handler(owner) : -12345;
}

const DialogKind& OptionsDialog() {
  static const DialogKind kind = {
      "Options",
      [](PluginDescriptor& d, HWND owner) { return d.show_options(owner); },
      {
          {kCaption, 1026, "Options"},
          {1100, 1020, "Example of Edit:"},
          {1101, 1021, "Example of ComboBox:"},
          {1102, 1022, "Group of RadioButtons:"},
          {103, 1023, "Example of RadioButton1"},
          {104, 1024, "Example of RadioButton2"},
          {101, 1025, "Example of CheckBox"},
          {2, 1027, "Cancel"},
      }};
  return kind;
}

const DialogKind& AboutDialog() {
  static const DialogKind kind = {
      "About",
      [](PluginDescriptor& d, HWND owner) { return OpenCommand(d, 51, owner); },
      {
          {kCaption, 1061, "About My test plugin"},
          {1100, 1011, "Tarnivel test plugin-converter from Tarnivel"},
      }};
  return kind;
}

const DialogKind& GoToDialog() {
  static const DialogKind kind = {
      "Go-to",
      [](PluginDescriptor& d, HWND owner) { return OpenCommand(d, 52, owner); },
      {
          {kCaption, 1062, "My test goto in text"},
          {2, 1027, "Cancel"},
          {1101, 1063, "Goto position"},
          {101, 1064, "Go to text begin"},
          {102, 1065, "Go to text middle"},
          {103, 1066, "Go to text end"},
      }};
  return kind;
}

std::vector<DialogKind> AllDialogs() { return {OptionsDialog(), AboutDialog(), GoToDialog()}; }

DialogRun RunPluginDialog(PluginDescriptor& d, const DialogKind& kind, const DialogScript& script) {
  return RunDialog([&](HWND owner) { return kind.open(d, owner); }, script);
}

std::string ShownTextOf(const DialogSnapshot& s, int control) {
  if (control == kCaption) return s.caption;
  const ControlSnapshot* c = s.Control(control);
  return c != NULL ? c->text : "<missing>";
}

std::string LanguageFileText(const std::string& language, const Entries& entries,
                             const std::string& identity) {
  std::string text = identity + "\r\n" + language + "\r\n";
  for (const auto& entry : entries)
    text += std::to_string(entry.first) + "=" + entry.second + "\r\n";
  return text;
}
