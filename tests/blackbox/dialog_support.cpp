// The dialogs as the reader opens them, the texts they take, and language files for them.
#include "tests/blackbox/dialog_support.h"

#include "profile.h"
#include "res/resource.h"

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

const DialogUnderTest& OptionsDialog() {
  static const DialogUnderTest kind = {
      "Options",
      [](PluginDescriptor& d, HWND owner) { return d.show_options(owner); },
      {
          {kCaption, IDS_OPTIONS_CAPTION},
          {IDC_OPTIONS_EDIT_LABEL, IDS_OPTIONS_EDIT_LABEL},
          {IDC_OPTIONS_COMBO_LABEL, IDS_OPTIONS_COMBO_LABEL},
          {IDC_OPTIONS_RADIO_GROUP, IDS_OPTIONS_RADIO_GROUP},
          {IDC_OPTIONS_RADIO1, IDS_OPTIONS_RADIO1},
          {IDC_OPTIONS_RADIO2, IDS_OPTIONS_RADIO2},
          {IDC_OPTIONS_CHECK, IDS_OPTIONS_CHECK},
          {IDCANCEL, IDS_CANCEL},
      }};
  return kind;
}

const DialogUnderTest& AboutDialog() {
  static const DialogUnderTest kind = {
      "About",
      [](PluginDescriptor& d, HWND owner) { return OpenCommand(d, kAboutCommandId, owner); },
      {
          {kCaption, IDS_ABOUT_CAPTION},
          {IDC_ABOUT_TEXT, IDS_PLUGIN_TITLE},
      }};
  return kind;
}

const DialogUnderTest& GoToDialog() {
  static const DialogUnderTest kind = {
      "Go-to",
      [](PluginDescriptor& d, HWND owner) { return OpenCommand(d, kGoToCommandId, owner); },
      {
          {kCaption, IDS_GOTO_CAPTION},
          {IDCANCEL, IDS_CANCEL},
          {IDC_GOTO_GROUP, IDS_GOTO_GROUP},
          {IDC_GOTO_BEGIN, IDS_GOTO_BEGIN},
          {IDC_GOTO_MIDDLE, IDS_GOTO_MIDDLE},
          {IDC_GOTO_END, IDS_GOTO_END},
      }};
  return kind;
}

std::vector<DialogUnderTest> AllDialogs() { return {OptionsDialog(), AboutDialog(), GoToDialog()}; }

std::string StringTableText(HMODULE module, int text_id) {
  char text[1024];
  int length = LoadStringA(module, static_cast<UINT>(text_id), text, sizeof text);
  return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

DialogRun RunDialogUnderTest(PluginDescriptor& d, const DialogUnderTest& kind,
                             const DialogScript& script) {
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
