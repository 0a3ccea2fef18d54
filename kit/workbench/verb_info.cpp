// info: the descriptor decoded, and whatever in it is out of order.
#include <stdio.h>

#include <vector>

#include "kit/shared/plugin_calls.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/free_command_numbers.h"
#include "kit/workbench/plugin_image.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/verbs.h"

namespace {

// The words that the reader expects to find as they are.
struct FixedWord {
  const char* name;
  int32_t PluginDescriptor::*word;
  int32_t expected;
};
const FixedWord kFixedWords[] = {
    {"fixed_8", &PluginDescriptor::fixed_8, kFixed8},
    {"fixed_16", &PluginDescriptor::fixed_16, kFixed16},
    {"fixed_28", &PluginDescriptor::fixed_28, kFixed28},
    {"fixed_36", &PluginDescriptor::fixed_36, kFixed36},
    {"fixed_40", &PluginDescriptor::fixed_40, kFixed40},
    {"fixed_44", &PluginDescriptor::fixed_44, kFixed44},
    {"fixed_52", &PluginDescriptor::fixed_52, kFixed52},
};

struct Report {
  HMODULE module;
  std::vector<std::string> problems;
};

const size_t kLongestText = 4096;

void ShowTextField(Report* report, const char* label, const char* text) {
  std::string value;
  if (ReadText(text, kLongestText, &value)) {
    printf("%-13s %s\n", label, Shown(value).c_str());
  } else {
    std::string problem = TextProblem(text, kLongestText);
    printf("%-13s (%s: 0x%08lx)\n", label, problem.c_str(),
           static_cast<unsigned long>(reinterpret_cast<uintptr_t>(text)));
    report->problems.push_back(std::string(label) + " " + problem);
  }
}

// A callback: where it points, by module and offset. `name` says which in the report.
void ShowCode(Report* report, const char* label, const std::string& name, const void* code) {
  printf("%-13s %s\n", label, code == NULL ? "null" : DescribeAddress(code).c_str());
  if (code == NULL) {
    report->problems.push_back(name + " is null");
  } else if (!IsInModule(report->module, code)) {
    report->problems.push_back(name + " points outside the plug-in");
  }
}

void ShowFixedWords(Report* report, const PluginDescriptor& d) {
  printf("%-13s", "fixed words");
  for (const FixedWord& f : kFixedWords) {
    printf(" %s %d", f.name, d.*f.word);
    if (d.*f.word != f.expected) {
      report->problems.push_back(std::string(f.name) + " is " + std::to_string(d.*f.word) +
                                 ", the reader expects " + std::to_string(f.expected));
    }
  }
  printf("\n");
}

// The names list ends with an empty name; each value is the field at the same position.
void ShowOptions(Report* report, const PluginDescriptor& d) {
  printf("%-13s %d\n", "options", d.option_count);
  const std::vector<std::string> option_names = OptionNames(d);
  const int names = static_cast<int>(option_names.size());
  const char* value = d.option_values;
  std::string value_text;
  for (const std::string& name : option_names) {
    std::string shown = "(unreadable)";
    if (value != NULL && ReadText(value, 512, &value_text)) {
      shown = Shown(value_text);
      value += value_text.size() + 1;
    }
    printf("  %-11s %s\n", name.c_str(), shown.c_str());
  }
  if (d.option_count > 0 && d.option_names == NULL)
    report->problems.push_back("option_names is null");
  if (d.option_count > 0 && d.option_values == NULL) {
    report->problems.push_back("option_values is null");
  }
  if (d.option_names != NULL && names != d.option_count) {
    report->problems.push_back("option_count is " + std::to_string(d.option_count) + ", but " +
                               std::to_string(names) + " option names are listed");
  }
}

void ShowMenu(Report* report, const PluginDescriptor& d) {
  std::string menu = PluginText(d, 0, d.menu_id);
  printf("%-13s %d %s\n", "menu", d.menu_id, Shown(menu).c_str());
  if (menu.empty()) report->problems.push_back("get_text gives no text for the menu");
  printf("%-13s %d\n", "commands", d.command_count);
  if (d.command_count < 0 || d.command_count > kMostListed) {
    report->problems.push_back("command_count " + std::to_string(d.command_count) +
                               " is not a plausible number of commands");
    return;
  }
  if (d.command_count > 0 && !IsReadable(d.commands, sizeof(PluginCommand) * d.command_count)) {
    report->problems.push_back("commands does not point to " + std::to_string(d.command_count) +
                               " readable entries");
    return;
  }
  for (int32_t i = 0; i < d.command_count; ++i) {
    const PluginCommand& c = d.commands[i];
    std::string text = PluginText(d, 0, c.command_id);
    std::string label = "command " + std::to_string(c.command_id);
    printf("%-13s %s\n", label.c_str(), Shown(text).c_str());
    ShowCode(report, "  handler", "the handler of " + label,
             reinterpret_cast<const void*>(c.handler));
    if (text.empty()) report->problems.push_back("get_text gives no text for " + label);
  }
}

void ShowTexts(const PluginDescriptor& d) {
  for (int32_t number : {kTextTitle, kTextDescription, kTextFileType}) {
    printf("%-13s %s\n", ("text " + std::to_string(number)).c_str(),
           Shown(PluginText(d, 0, number)).c_str());
  }
}

}  // namespace

int RunInfo(const Arguments& arguments) {
  StandInReader reader;
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  Report report = {reader.module(), {}};
  const PluginDescriptor& d = *reader.descriptor();
  printf("%-13s %s\n", "plug-in", arguments.positional[0].c_str());
  printf("%-13s %s, size %d\n", "descriptor", DescribeAddress(&d).c_str(), d.size);
  if (d.size != kDescriptorSize) {
    report.problems.push_back("size is " + std::to_string(d.size) + ", not " +
                              std::to_string(kDescriptorSize));
  }
  ShowTextField(&report, "name", d.name);
  ShowFixedWords(&report, d);
  ShowOptions(&report, d);
  ShowTextField(&report, "file mask", d.file_mask);
  ShowCode(&report, "get_text", "get_text", reinterpret_cast<const void*>(d.get_text));
  ShowCode(&report, "show_options", "show_options", reinterpret_cast<const void*>(d.show_options));
  ShowCode(&report, "probe", "probe", reinterpret_cast<const void*>(d.probe));
  ShowCode(&report, "convert", "convert", reinterpret_cast<const void*>(d.convert));
  ShowMenu(&report, d);
  printf("%-13s %s\n", "free numbers", FreeCommandNumbers(d, reader.module()).c_str());
  ShowTexts(d);
  printf("%-13s %lu\n", "goto_position", static_cast<unsigned long>(d.goto_position));
  if (report.problems.empty()) {
    printf("out of order: nothing\n");
    return kExitOk;
  }
  for (const std::string& problem : report.problems) printf("out of order: %s\n", problem.c_str());
  return kExitFindings;
}
