// Learning the plug-in's texts: the numbers from its descriptor, the dialogs' texts by asking the
// plug-in itself. Nothing about any plug-in's own dialogs or texts is written here.
#include "kit/workbench/text_ids.h"

#include <windows.h>

#include <algorithm>
#include <functional>

#include "kit/shared/files.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/plugin_image.h"
#include "kit/workbench/plugin_resources.h"

namespace {

// Static state: the uses that LearnTextUses found last, whether they are all, and the string
// table's identifiers.
std::vector<TextUse> learnt_uses;
bool learnt_all = false;
std::vector<int32_t> learnt_table;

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

// The marker files' language, one word, and the file's name after it, so that a plug-in that
// opens LANGUAGE.lng finds it as well as one that searches for "*.lng".
const char kMarkerLanguage[] = "WorkbenchMarkers";

// A marker names its text's identifier; its letters have no case, so it survives a change of
// case, and it is short, so it survives most cuts; it is found wherever it stands.
std::string Marker(int32_t text_id) { return "[#" + std::to_string(text_id) + "]"; }

// The identifiers whose markers `shown` holds whole, in order; `cut` is set when it ends in the
// beginning of a marker.
std::vector<int32_t> MarkedTextIds(const std::string& shown, bool* cut) {
  std::vector<int32_t> ids;
  *cut = false;
  for (size_t at = shown.find("[#"); at != std::string::npos; at = shown.find("[#", at + 2)) {
    size_t digits = at + 2;
    int32_t id = 0;
    size_t i = digits;
    for (; i < shown.size() && shown[i] >= '0' && shown[i] <= '9' && i - digits < 9; ++i) {
      id = id * 10 + (shown[i] - '0');
    }
    if (i > digits && i < shown.size() && shown[i] == ']') {
      ids.push_back(id);
    } else if (i == shown.size()) {
      *cut = true;
    }
  }
  return ids;
}

// The letters of the runs that tell a cut text by its identifier's bits: each text of the file is
// one of them, over and over, so that its first letter, in either case, says one bit.
const char kBitSet[] = "QQQQQQQQ";
const char kBitClear[] = "ZZZZZZZZ";

// The bit that `shown` tells, -1 when it holds neither letter.
int BitOf(const std::string& shown) {
  for (char c : shown) {
    if (c == 'Q' || c == 'q') return 1;
    if (c == 'Z' || c == 'z') return 0;
  }
  return -1;
}

// Where a dialog shows a text: its caption, a control's text, or an item of a control's list.
struct Place {
  int32_t control;
  int item;  // -1: the window text
  std::string text;
};

std::vector<Place> Places(const DialogSnapshot& shown) {
  std::vector<Place> places = {{kCaption, -1, shown.caption}};
  for (const ControlSnapshot& c : shown.controls) {
    places.push_back({c.id, -1, c.text});
    for (size_t i = 0; i < c.items.size(); ++i) {
      places.push_back({c.id, static_cast<int>(i), c.items[i]});
    }
  }
  return places;
}

const Place* FindPlace(const std::vector<Place>& places, const Place& like) {
  for (const Place& p : places) {
    if (p.control == like.control && p.item == like.item) return &p;
  }
  return NULL;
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
// has it, or its class when no template matches; an item of its list is named by its place.
std::string PlaceWhat(DialogKind dialog, const Place& place, const DialogSnapshot& shown,
                      const DialogTemplate* dialog_template) {
  if (place.control == kCaption) return DialogName(dialog) + ": the caption";
  std::string what = DialogName(dialog) + ": the ";
  bool named = false;
  if (dialog_template != NULL) {
    for (const TemplateControl& c : dialog_template->controls) {
      if (c.id != place.control) continue;
      what += c.kind + " " + std::to_string(c.id);
      if (!c.text.empty()) what += " \"" + c.text + "\"";
      named = true;
    }
  }
  if (!named) {
    const ControlSnapshot* c = shown.Control(place.control);
    what +=
        (c != NULL ? c->class_name : std::string("control")) + " " + std::to_string(place.control);
  }
  if (place.item >= 0) what += ", item " + std::to_string(place.item + 1) + " of its list";
  return what;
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
  std::string File() const { return PathInDirectory(path_, std::string(kMarkerLanguage) + ".lng"); }
  // Writes the file with `text` for each identifier of the string table.
  bool Write(const std::string& identity, const std::function<std::string(size_t)>& text,
             std::string* error) const {
    std::string file = identity + "\r\n" + kMarkerLanguage + "\r\n";
    for (size_t i = 0; i < learnt_table.size(); ++i) {
      file += std::to_string(learnt_table[i]) + "=" + text(i) + "\r\n";
    }
    return WriteWholeFile(File(), file.data(), file.size(), error);
  }

 private:
  std::string path_;
  bool created_;
};

// One run of `dialog`, ended as Escape ends it, with the marker file (`dir` not NULL) or with the
// built-in texts.
DialogRun RunIn(StandInReader* reader, DialogKind dialog, const MarkerDirectory* dir) {
  reader->language_dir = dir != NULL ? dir->path() : std::string();
  reader->language_name = kMarkerLanguage;
  reader->use_language_file = dir != NULL ? 1 : 0;
  reader->FillReaderHalf();
  return RunPluginDialog(reader, dialog, DialogPress::kEscapeCommand);
}

// Tells the places that show a text of the file cut too short for its marker: one run for each
// bit of the identifiers' places in the string table (counted from 1), every text of the file
// one letter of that bit. Gives the index in the string table of each place's text, -1 where a
// run did not tell it.
std::vector<int> TellByBits(StandInReader* reader, DialogKind dialog,
                            const std::vector<Place>& places, const MarkerDirectory& dir,
                            const std::string& identity) {
  std::vector<int> codes(places.size(), 0);
  std::vector<bool> told(places.size(), true);
  int bits = 0;
  while ((size_t{1} << bits) <= learnt_table.size()) ++bits;
  std::string error;
  for (int bit = 0; bit < bits; ++bit) {
    if (!dir.Write(
            identity, [bit](size_t i) { return (i + 1) >> bit & 1 ? kBitSet : kBitClear; },
            &error)) {
      return std::vector<int>(places.size(), -1);
    }
    DialogRun run = RunIn(reader, dialog, &dir);
    std::vector<Place> shown = Places(run.shown);
    for (size_t p = 0; p < places.size(); ++p) {
      const Place* now = FindPlace(shown, places[p]);
      int value = now != NULL ? BitOf(now->text) : -1;
      if (value < 0) told[p] = false;
      codes[p] |= value > 0 ? 1 << bit : 0;
    }
  }
  std::vector<int> indexes;
  for (size_t p = 0; p < places.size(); ++p) {
    bool in_table = codes[p] >= 1 && static_cast<size_t>(codes[p]) <= learnt_table.size();
    indexes.push_back(told[p] && in_table ? codes[p] - 1 : -1);
  }
  return indexes;
}

// Runs `dialog` with the built-in texts and with the marker file and learns each place that shows
// a text of the file; a place whose text differs from the built-in one but names no marker whole
// is told by its bits, or said to be unknown.
void LearnDialog(StandInReader* reader, DialogKind dialog, const MarkerDirectory& dir,
                 const std::string& identity, const std::vector<DialogTemplate>& templates,
                 std::vector<std::string>* notes) {
  const std::string name = DialogName(dialog);
  std::string error;
  DialogRun built_in = RunIn(reader, dialog, NULL);
  if (!dir.Write(
          identity, [](size_t i) { return Marker(learnt_table[i]); }, &error)) {
    notes->push_back(error);
    learnt_all = false;
    return;
  }
  DialogRun marked = RunIn(reader, dialog, &dir);
  if (!built_in.opened || !marked.opened || marked.timed_out) {
    notes->push_back("the " + name + " did not open and close: its texts are unknown");
    learnt_all = false;
    return;
  }
  const DialogTemplate* dialog_template = MatchingTemplate(templates, marked.shown);
  const std::vector<Place> before = Places(built_in.shown);
  std::vector<Place> unknown;
  bool took_any = false;
  for (const Place& place : Places(marked.shown)) {
    bool cut = false;
    const std::vector<int32_t> ids = MarkedTextIds(place.text, &cut);
    const std::string what = PlaceWhat(dialog, place, marked.shown, dialog_template);
    for (int32_t id : ids) {
      TextUse use = {id, 0, dialog, place.control, what};
      use.whole_label = place.item < 0 && ids.size() == 1 && place.text == Marker(id);
      learnt_uses.push_back(use);
    }
    took_any = took_any || !ids.empty();
    const Place* was = FindPlace(before, place);
    if ((ids.empty() || cut) && (was == NULL || was->text != place.text)) unknown.push_back(place);
  }
  if (!took_any && unknown.empty()) {
    notes->push_back("the " + name + " shows no text of the marker file (the plug-in may find " +
                     "its language files by a rule of its own): its texts are unknown");
    learnt_all = false;
    return;
  }
  if (unknown.empty()) return;
  std::vector<int> indexes = TellByBits(reader, dialog, unknown, dir, identity);
  for (size_t p = 0; p < unknown.size(); ++p) {
    const std::string what = PlaceWhat(dialog, unknown[p], marked.shown, dialog_template);
    if (indexes[p] < 0) {
      notes->push_back("which text " + what + " shows cannot be told");
      learnt_all = false;
      continue;
    }
    learnt_uses.push_back({learnt_table[static_cast<size_t>(indexes[p])], 0, dialog,
                           unknown[p].control, what + " (told from a text cut short)"});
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
  learnt_all = true;
  learnt_table = StringTableIds(reader->module());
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
    learnt_all = false;
  } else {
    const std::string language_dir = reader->language_dir;
    const std::string language_name = reader->language_name;
    const int32_t use_language_file = reader->use_language_file;
    MarkerDirectory dir;
    const std::vector<DialogTemplate> templates = DialogTemplates(reader->module());
    for (DialogKind dialog : PluginDialogs(d)) {
      LearnDialog(reader, dialog, dir, identity, templates, &notes);
    }
    reader->language_dir = language_dir;
    reader->language_name = language_name;
    reader->use_language_file = use_language_file;
    reader->FillReaderHalf();
  }
  std::stable_sort(learnt_uses.begin(), learnt_uses.end(),
                   [](const TextUse& a, const TextUse& b) { return a.text_id < b.text_id; });
  return notes;
}

bool TextUsesComplete() { return learnt_all; }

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

std::vector<int32_t> TranslatableTextIds() {
  std::vector<int32_t> ids = AskedTextIds();
  if (!learnt_all) ids.insert(ids.end(), learnt_table.begin(), learnt_table.end());
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}
