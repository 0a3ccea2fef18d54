// info: the descriptor decoded, and whatever in it is out of order.
#include <stdio.h>

#include <vector>

#include "kit/shared/plugin_calls.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/descriptor_problems.h"
#include "kit/workbench/free_command_numbers.h"
#include "kit/workbench/plugin_image.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/verbs.h"

namespace {

// The words that the reader expects to find as they are, by name.
struct FixedWord {
  const char* name;
  // A pointer to member, not an address, so the one constant table works for whichever descriptor
  // is passed in.
  int32_t PluginDescriptor::*word;
};
const FixedWord kFixedWords[] = {
    {"fixed_8", &PluginDescriptor::fixed_8},   {"fixed_16", &PluginDescriptor::fixed_16},
    {"fixed_28", &PluginDescriptor::fixed_28}, {"fixed_36", &PluginDescriptor::fixed_36},
    {"fixed_40", &PluginDescriptor::fixed_40}, {"fixed_44", &PluginDescriptor::fixed_44},
    {"fixed_52", &PluginDescriptor::fixed_52},
};

// The pointer comes from the plug-in and may lead nowhere, so the text is read through ReadText
// with a length limit. When that fails, the reason and the raw address take the place of the text,
// and the report goes on.
void ShowTextField(const char* label, const char* text) {
  std::string value;
  if (ReadText(text, kLongestDescriptorText, &value)) {
    printf("%-13s %s\n", label, Shown(value).c_str());
  } else {
    printf("%-13s (%s: 0x%08lx)\n", label, TextProblem(text, kLongestDescriptorText).c_str(),
           static_cast<unsigned long>(reinterpret_cast<uintptr_t>(text)));
  }
}

// A callback: where it points, by module and offset.
void ShowCode(const char* label, const void* code) {
  printf("%-13s %s\n", label, code == NULL ? "null" : DescribeAddress(code).c_str());
}

void ShowFixedWords(const PluginDescriptor& d) {
  printf("%-13s", "fixed words");
  for (const FixedWord& f : kFixedWords) printf(" %s %d", f.name, d.*f.word);
  printf("\n");
}

// The names list ends with an empty name; each value is the field at the same position.
void ShowOptions(const PluginDescriptor& d) {
  // The count is printed as the descriptor states it; the loop below goes by the names found, not
  // by this number.
  printf("%-13s %d\n", "options", d.option_count);
  const char* value = d.option_values;
  std::string value_text;
  for (const std::string& name : OptionNames(d)) {
    std::string shown = "(unreadable)";
    if (value != NULL && ReadText(value, 512, &value_text)) {
      shown = Shown(value_text);
      // Steps over the value and its terminating zero: after "abc" the next value starts 4 bytes
      // on. When a value cannot be read the pointer stays put, because the start of the next one
      // is unknown, and the names after it show as unreadable too.
      value += value_text.size() + 1;
    }
    printf("  %-11s %s\n", name.c_str(), shown.c_str());
  }
}

void ShowMenu(const PluginDescriptor& d) {
  printf("%-13s %d %s\n", "menu", d.menu_id, Shown(PluginText(d, 0, d.menu_id)).c_str());
  printf("%-13s %d\n", "commands", d.command_count);
  // The count is checked before it is used as a size: a negative or too large one ends the
  // listing, with the number itself already printed above. The whole array must be readable, so
  // for 3 commands that is three times sizeof(PluginCommand). A count of 0 skips the readability
  // test, so the pointer does not matter then.
  if (d.command_count < 0 || d.command_count > kMostListed ||
      (d.command_count > 0 &&
       !IsReadable(d.commands, sizeof(PluginCommand) * static_cast<size_t>(d.command_count)))) {
    return;
  }
  for (int32_t i = 0; i < d.command_count; ++i) {
    const PluginCommand& c = d.commands[i];
    std::string label = "command " + std::to_string(c.command_id);
    printf("%-13s %s\n", label.c_str(), Shown(PluginText(d, 0, c.command_id)).c_str());
    ShowCode("  handler", reinterpret_cast<const void*>(c.handler));
  }
}

void ShowTexts(const PluginDescriptor& d) {
  for (int32_t number : {kTextTitle, kTextDescription, kTextFileType}) {
    printf("%-13s %s\n", ("text " + std::to_string(number)).c_str(),
           Shown(PluginText(d, 0, number)).c_str());
  }
}

}  // namespace

// Prints the descriptor field by field first and judges it last, so one with problems is still
// shown before they are listed. Once the plug-in is open, the exit code depends on the list of
// problems alone.
int RunInfo(const Arguments& arguments) {
  StandInReader reader;
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  // A reference to the descriptor got through reader, not a copy, so reader has to stay alive for
  // the whole report.
  const PluginDescriptor& d = *reader.descriptor();
  printf("%-13s %s\n", "plug-in", arguments.positional[0].c_str());
  // The size is the one the descriptor states about itself, not the sizeof of the workbench's own
  // struct.
  printf("%-13s %s, size %d\n", "descriptor", DescribeAddress(&d).c_str(), d.size);
  ShowTextField("name", d.name);
  ShowFixedWords(d);
  ShowOptions(d);
  ShowTextField("file mask", d.file_mask);
  ShowCode("get_text", reinterpret_cast<const void*>(d.get_text));
  ShowCode("show_options", reinterpret_cast<const void*>(d.show_options));
  ShowCode("probe", reinterpret_cast<const void*>(d.probe));
  ShowCode("convert", reinterpret_cast<const void*>(d.convert));
  ShowMenu(d);
  printf("%-13s %s\n", "free numbers", FreeCommandNumbers(d, reader.module()).c_str());
  ShowTexts(d);
  printf("%-13s %lu\n", "goto_position", static_cast<unsigned long>(d.goto_position));
  // The problems are the check's too: its entry check fails on each of them.
  const std::vector<std::string> problems = DescriptorProblems(d, reader.module());
  if (problems.empty()) {
    printf("out of order: nothing\n");
    return kExitOk;
  }
  for (const std::string& problem : problems) printf("out of order: %s\n", problem.c_str());
  return kExitFindings;
}
