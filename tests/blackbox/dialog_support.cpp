// The dialogs as the reader opens them, the texts they take, and language files for them.
#include "tests/blackbox/dialog_support.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <utility>

#include "lang/dialog_text_tables.h"
#include "options/options_dialog_texts.h"
#include "profile.h"
#include "tests/support/template_options.h"
#include "kit/shared/plugin_calls.h"
#include "ui/command_table.h"

// Turns the option and command text tables into DialogUnderTest records, each pairing a way to
// open a dialog through the descriptor with the texts it takes. Records are built once, on first
// use, then handed out by reference or copied into lists. RunDialogUnderTest drives a record with
// a script, and RunOpeningDialog adds the expectations on top. A command whose handler is NULL
// yields -12345 without a dialog.
static int32_t OpenCommand(PluginDescriptor& d, int32_t command_id, HWND owner) {
  ShowDialogCallback handler = CommandHandler(d, command_id);
  return handler != NULL ? handler(owner) : -12345;
}

namespace {

// The texts of a DialogTextTable, the caption first, in the order they are set.
std::vector<ShownText> TableTexts(const int32_t* table) {
  // Element 0 is not read here; element 1 is the caption's text, and pairs follow until a control
  // of 0. So {9, 100, 5, 200, 0} gives {kCaption, 100} and {5, 200}.
  std::vector<ShownText> texts = {{kCaption, table[1]}};
  for (const int32_t* pair = table + 2; pair[0] != 0; pair += 2)
    texts.push_back({pair[0], pair[1]});
  return texts;
}

// The command table without its handlers, which live in the DLL: taken by the compiler, so the
// tests need not link them.
struct CommandDialog {
  int32_t command_id;
  const int32_t* texts;
};

template <size_t... I>
constexpr std::array<CommandDialog, sizeof...(I)> CommandDialogs(std::index_sequence<I...>) {
  return {{{kCommandTable[I].command_id, kCommandTable[I].dialog_texts}...}};
}

constexpr std::array<CommandDialog, std::size(kCommandTable)> kCommandDialogs =
    CommandDialogs(std::make_index_sequence<std::size(kCommandTable)>());

DialogUnderTest CommandDialogUnderTest(const CommandDialog& command) {
  // The lambda keeps a copy of the number, so the record does not depend on how long `command`
  // lives.
  const int32_t id = command.command_id;
  return {"command " + std::to_string(id),
          [id](PluginDescriptor& d, HWND owner) { return OpenCommand(d, id, owner); },
          TableTexts(command.texts)};
}

}  // namespace

const DialogUnderTest& OptionsDialog() {
  static const DialogUnderTest kind = {
      "Options", [](PluginDescriptor& d, HWND owner) { return d.show_options(owner); },
      TableTexts(OptionsDialogTexts)};
  return kind;
}

static const DialogUnderTest& CommandKind(int32_t command_id) {
  // Filled once in the order of kCommandDialogs and never changed, so references into it stay
  // valid and index i means the same command in both.
  static const std::vector<DialogUnderTest> kinds = [] {
    std::vector<DialogUnderTest> all;
    for (const CommandDialog& command : kCommandDialogs)
      all.push_back(CommandDialogUnderTest(command));
    return all;
  }();
  for (size_t i = 0; i < kCommandDialogs.size(); ++i) {
    if (kCommandDialogs[i].command_id == command_id) return kinds[i];
  }
  // An unknown number still gets a record with a name and no texts, but calling its empty `open`
  // throws std::bad_function_call.
  static const DialogUnderTest none = {"no such command", nullptr, {}};
  return none;
}

const DialogUnderTest& AboutDialog() { return CommandKind(kAboutCommandId); }

const DialogUnderTest& GoToDialog() { return CommandKind(kGoToCommandId); }

std::vector<DialogUnderTest> AllDialogs() {
  std::vector<DialogUnderTest> all = {OptionsDialog()};
  for (const CommandDialog& command : kCommandDialogs)
    all.push_back(CommandKind(command.command_id));
  return all;
}

std::vector<int32_t> CommandNumbers() {
  std::vector<int32_t> numbers;
  for (const CommandDialog& command : kCommandDialogs) numbers.push_back(command.command_id);
  return numbers;
}

std::set<int> AskedTextIds() {
  // The served texts are numbered without the offset and need it added; the dialogs' text_id
  // values go in as they are. The set merges identifiers that several dialogs share.
  std::set<int> ids = {kTextTitle + kTextIdOffset, kTextDescription + kTextIdOffset,
                       kTextFileType + kTextIdOffset, kMenuId + kTextIdOffset};
  for (int32_t command : CommandNumbers()) ids.insert(command + kTextIdOffset);
  for (const DialogUnderTest& kind : AllDialogs()) {
    for (const ShownText& t : kind.texts) ids.insert(t.text_id);
  }
  return ids;
}

bool TablesAreTheTemplates() {
  std::string names;
  // Fields count from 1. Each name keeps its NUL and one more ends the list, so names A and B
  // compare as "A\0B\0\0".
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    names += std::string(OptionOfField(field).name) + '\0';
  }
  return names + '\0' == TemplateOptionNames() && CommandNumbers() == TemplateCommandNumbers();
}

std::string StringTableText(HMODULE module, int text_id) {
  char text[1024];
  // The returned length excludes the NUL and is 0 on failure, when the buffer must not be read.
  // Texts beyond 1023 bytes are cut.
  int length = LoadStringA(module, static_cast<UINT>(text_id), text, sizeof text);
  return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

DialogRun RunDialogUnderTest(PluginDescriptor& d, const DialogUnderTest& kind,
                             const DialogScript& script) {
  return RunDialog([&](HWND owner) { return kind.open(d, owner); }, script);
}

DialogRun RunOpeningDialog(PluginDescriptor& d, const DialogUnderTest& kind, DialogPress press,
                           std::function<void(HWND)> action) {
  DialogScript script;
  script.press = press;
  script.action = action;
  DialogRun run = RunDialogUnderTest(d, kind, script);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; callers
  // get the run even after a failure.
  EXPECT_TRUE(run.opened) << kind.name << ": result " << run.result << ", error " << GetLastError()
                          << (run.owner_lost ? ", the owner lost" : "");
  EXPECT_FALSE(run.timed_out) << kind.name;
  return run;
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
