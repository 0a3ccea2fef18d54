// Learning the plug-in's texts: the numbers from its descriptor, the dialogs' texts by asking the
// plug-in itself. Nothing about any plug-in's own dialogs or texts is written here.
#include "kit/workbench/text_ids.h"

#include <windows.h>

#include <algorithm>

#include "kit/shared/files.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/plugin_image.h"
#include "kit/workbench/plugin_resources.h"

namespace {

// Static state: the uses that LearnTextUses found last.
std::vector<TextUse> learnt_uses;

// The numbers of the contract, whatever the plug-in.
struct NumberText {
  int32_t number;
  const char* what;
};
const NumberText kContractNumbers[] = {
    {kTextTitle, "the plug-in's title"},
    {kTextDescription, "the plug-in's description (two lines)"},
    {kTextFileType, "the description of the plug-in's file type"},
    {kMenuId, "the plug-in's menu"},
};

// The marker language file's language, and the text of each entry: it names the entry's own
// identifier, so a control that shows it tells which text feeds it.
const char kMarkerLanguage[] = "Workbench markers";
const char kMarkerBegin[] = "{workbench text ";

std::string Marker(int32_t text_id) { return kMarkerBegin + std::to_string(text_id) + "}"; }

// The identifier that `shown` names with its marker; 0 when it holds none.
int32_t MarkedTextId(const std::string& shown) {
  size_t at = shown.find(kMarkerBegin);
  if (at == std::string::npos) return 0;
  at += sizeof kMarkerBegin - 1;
  int32_t id = 0;
  size_t digits = 0;
  for (; at < shown.size() && shown[at] >= '0' && shown[at] <= '9' && digits < 9; ++at, ++digits)
    id = id * 10 + (shown[at] - '0');
  return digits > 0 && at < shown.size() && shown[at] == '}' ? id : 0;
}

// The template that the run's dialog was made from, or none: told by the template itself, since
// two dialogs may have the same controls.
const DialogTemplate* MatchingTemplate(const std::vector<DialogTemplate>& templates,
                                       const DialogSnapshot& shown) {
  for (const DialogTemplate& t : templates) {
    if (shown.template_id != 0 && t.id == shown.template_id) return &t;
  }
  return NULL;
}

// "Options dialog: the radio button 103 "Example of RadioButton1"": the control as its template
// has it, or its class when no template matches.
std::string ControlWhat(DialogKind dialog, const ControlSnapshot& control,
                        const DialogTemplate* dialog_template) {
  std::string what = DialogName(dialog) + ": the ";
  if (dialog_template != NULL) {
    for (const TemplateControl& c : dialog_template->controls) {
      if (c.id != control.id) continue;
      what += c.kind + " " + std::to_string(c.id);
      if (!c.text.empty()) what += " \"" + c.text + "\"";
      return what;
    }
  }
  return what + control.class_name + " " + std::to_string(control.id);
}

// A language directory of its own in the temporary folder, removed with its file afterwards.
class MarkerDirectory {
 public:
  MarkerDirectory() {
    char temp[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, temp);
    path_ = (n > 0 && n < MAX_PATH ? std::string(temp) : std::string(".\\")) +
            "workbench-markers-" + std::to_string(GetCurrentProcessId());
    created_ = CreateDirectoryA(path_.c_str(), NULL) != 0;
  }
  ~MarkerDirectory() {
    DeleteFileA(File().c_str());
    if (created_) RemoveDirectoryA(path_.c_str());
  }
  MarkerDirectory(const MarkerDirectory&) = delete;
  MarkerDirectory& operator=(const MarkerDirectory&) = delete;
  const std::string& path() const { return path_; }
  std::string File() const { return PathInDirectory(path_, "markers.lng"); }

 private:
  std::string path_;
  bool created_;
};

// One run of `dialog` in the marker language: its caption and every control that shows a marker.
void LearnDialog(StandInReader* reader, DialogKind dialog,
                 const std::vector<DialogTemplate>& templates, std::vector<std::string>* notes) {
  DialogRun run = RunPluginDialog(reader, dialog, DialogPress::kEscapeCommand);
  if (!run.opened || run.timed_out) {
    notes->push_back("the " + DialogName(dialog) +
                     " did not open and close: its texts are unknown");
    return;
  }
  if (int32_t id = MarkedTextId(run.shown.caption)) {
    learnt_uses.push_back({id, 0, dialog, kCaption, DialogName(dialog) + ": the caption"});
  }
  const DialogTemplate* dialog_template = MatchingTemplate(templates, run.shown);
  for (const ControlSnapshot& c : run.shown.controls) {
    if (int32_t id = MarkedTextId(c.text)) {
      learnt_uses.push_back({id, 0, dialog, c.id, ControlWhat(dialog, c, dialog_template)});
    }
  }
}

}  // namespace

std::vector<int32_t> ServedTextNumbers(const PluginDescriptor& d) {
  std::vector<int32_t> numbers;
  for (const NumberText& n : kContractNumbers) numbers.push_back(n.number);
  for (DialogKind dialog : PluginDialogs(d)) {
    if (dialog != kOptionsDialog) numbers.push_back(dialog);
  }
  return numbers;
}

int32_t TextIdOfNumber(const PluginDescriptor& d, int32_t number) {
  for (int32_t served : ServedTextNumbers(d)) {
    if (served == number) return number + kTextIdOffset;
  }
  return 0;
}

std::vector<DialogKind> PluginDialogs(const PluginDescriptor& d) {
  std::vector<DialogKind> dialogs = {kOptionsDialog};
  if (d.command_count <= 0 || d.command_count > kMostListed ||
      !IsReadable(d.commands, sizeof(PluginCommand) * static_cast<size_t>(d.command_count))) {
    return dialogs;
  }
  for (int32_t i = 0; i < d.command_count; ++i) {
    const int32_t id = d.commands[i].command_id;
    if (id > 0 && std::find(dialogs.begin(), dialogs.end(), id) == dialogs.end()) {
      dialogs.push_back(id);
    }
  }
  return dialogs;
}

std::string DialogName(DialogKind dialog) {
  if (dialog == kOptionsDialog) return "Options dialog";
  return "dialog of command " + std::to_string(dialog);
}

std::vector<std::string> LearnTextUses(StandInReader* reader, const std::string& identity) {
  std::vector<std::string> notes;
  learnt_uses.clear();
  const PluginDescriptor& d = *reader->descriptor();
  for (int32_t number : ServedTextNumbers(d)) {
    std::string what = "the menu's command " + std::to_string(number);
    for (const NumberText& n : kContractNumbers) {
      if (n.number == number) what = n.what;
    }
    learnt_uses.push_back({number + kTextIdOffset, number, kNoDialog, 0, what});
  }
  if (identity.empty()) {
    notes.push_back("no identity line: the dialogs' texts cannot be learnt");
  } else {
    // Every text of the string table marked with its own identifier.
    std::string file = identity + "\r\n" + kMarkerLanguage + "\r\n";
    for (int32_t id : StringTableIds(reader->module())) {
      file += std::to_string(id) + "=" + Marker(id) + "\r\n";
    }
    MarkerDirectory dir;
    std::string error;
    if (!WriteWholeFile(dir.File(), file.data(), file.size(), &error)) {
      notes.push_back(error);
    } else {
      const std::string language_dir = reader->language_dir;
      const std::string language_name = reader->language_name;
      const int32_t use_language_file = reader->use_language_file;
      reader->language_dir = dir.path();
      reader->language_name = kMarkerLanguage;
      reader->use_language_file = 1;
      reader->FillReaderHalf();
      const std::vector<DialogTemplate> templates = DialogTemplates(reader->module());
      for (DialogKind dialog : PluginDialogs(d)) LearnDialog(reader, dialog, templates, &notes);
      reader->language_dir = language_dir;
      reader->language_name = language_name;
      reader->use_language_file = use_language_file;
      reader->FillReaderHalf();
    }
  }
  std::stable_sort(learnt_uses.begin(), learnt_uses.end(),
                   [](const TextUse& a, const TextUse& b) { return a.text_id < b.text_id; });
  return notes;
}

const std::vector<TextUse>& TextUses() { return learnt_uses; }

std::vector<int32_t> AskedTextIds() {
  std::vector<int32_t> ids;
  for (const TextUse& use : TextUses()) {
    if (ids.empty() || ids.back() != use.text_id) ids.push_back(use.text_id);
  }
  return ids;
}

bool IsAskedTextId(int32_t text_id) {
  for (const TextUse& use : TextUses()) {
    if (use.text_id == text_id) return true;
  }
  return false;
}
