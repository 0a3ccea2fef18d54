// The descriptor's problems.
#include "kit/workbench/descriptor_problems.h"

#include "kit/shared/plugin_calls.h"
#include "kit/workbench/plugin_image.h"

namespace {

// The words that the reader expects to find as they are.
struct FixedWord {
  const char* name;
  // A pointer to member rather than a value, so one table serves whatever descriptor is passed in
  // and the loop reads each word with `d.*f.word`.
  int32_t PluginDescriptor::*word;
  int32_t expected;
};
// The rows stand in the order in which their messages come out. A further fixed word needs only a
// row here, since the loop in DescriptorProblems takes its name, place and expected value from the
// table.
const FixedWord kFixedWords[] = {
    {"fixed_8", &PluginDescriptor::fixed_8, kFixed8},
    {"fixed_16", &PluginDescriptor::fixed_16, kFixed16},
    {"fixed_28", &PluginDescriptor::fixed_28, kFixed28},
    {"fixed_36", &PluginDescriptor::fixed_36, kFixed36},
    {"fixed_40", &PluginDescriptor::fixed_40, kFixed40},
    {"fixed_44", &PluginDescriptor::fixed_44, kFixed44},
    {"fixed_52", &PluginDescriptor::fixed_52, kFixed52},
};

// Only the success of the read counts; `value` is dropped. TextProblem gets the same limit as
// ReadText, so the message speaks of the same read.
void Text(std::vector<std::string>* problems, const char* label, const char* text) {
  std::string value;
  if (!ReadText(text, kLongestDescriptorText, &value)) {
    problems->push_back(std::string(label) + " " + TextProblem(text, kLongestDescriptorText));
  }
}

// Adds at most one problem: null is told apart first, so a missing callback is not also said to
// point outside the plug-in.
void Code(std::vector<std::string>* problems, HMODULE module, const std::string& name,
          const void* code) {
  if (code == NULL) {
    problems->push_back(name + " is null");
  } else if (!IsInModule(module, code)) {
    problems->push_back(name + " points outside the plug-in");
  }
}

}  // namespace

std::vector<std::string> DescriptorProblems(const PluginDescriptor& d, HMODULE module) {
  std::vector<std::string> problems;
  // A wrong size is reported and the remaining words are still checked, so one run lists as much
  // as it can.
  if (d.size != kDescriptorSize) {
    problems.push_back("size is " + std::to_string(d.size) + ", not " +
                       std::to_string(kDescriptorSize));
  }
  Text(&problems, "name", d.name);
  for (const FixedWord& f : kFixedWords) {
    if (d.*f.word != f.expected) {
      problems.push_back(std::string(f.name) + " is " + std::to_string(d.*f.word) +
                         ", the reader expects " + std::to_string(f.expected));
    }
  }
  // With no options both lists may be null; a null list counts as a problem only when option_count
  // promises entries.
  if (d.option_count > 0 && d.option_names == NULL) problems.push_back("option_names is null");
  if (d.option_count > 0 && d.option_values == NULL) problems.push_back("option_values is null");
  const int names = static_cast<int>(OptionNames(d).size());
  // With three options counted and two names listed, this says "option_count is 3, but 2 option
  // names are listed". A negative count slips past the two null tests above, but with a list
  // present it is caught here, as a number of names is never negative.
  if (d.option_names != NULL && names != d.option_count) {
    problems.push_back("option_count is " + std::to_string(d.option_count) + ", but " +
                       std::to_string(names) + " option names are listed");
  }
  Text(&problems, "file mask", d.file_mask);
  Code(&problems, module, "get_text", reinterpret_cast<const void*>(d.get_text));
  Code(&problems, module, "show_options", reinterpret_cast<const void*>(d.show_options));
  Code(&problems, module, "probe", reinterpret_cast<const void*>(d.probe));
  Code(&problems, module, "convert", reinterpret_cast<const void*>(d.convert));
  if (PluginText(d, 0, d.menu_id).empty()) {
    problems.push_back("get_text gives no text for the menu");
  }
  // Must come before the table is looked at: a negative count cast to size_t below would become a
  // huge size, and the loop relies on the count too.
  if (d.command_count < 0 || d.command_count > kMostListed) {
    problems.push_back("command_count " + std::to_string(d.command_count) +
                       " is not a plausible number of commands");
    return problems;
  }
  // A count of 0 skips this test, so a plug-in without commands may leave `commands` null.
  // Otherwise the whole table must be readable before the loop touches its first entry; if not,
  // the problems found so far are returned.
  if (d.command_count > 0 &&
      !IsReadable(d.commands, sizeof(PluginCommand) * static_cast<size_t>(d.command_count))) {
    problems.push_back("commands does not point to " + std::to_string(d.command_count) +
                       " readable entries");
    return problems;
  }
  for (int32_t i = 0; i < d.command_count; ++i) {
    const PluginCommand& c = d.commands[i];
    const std::string label = "command " + std::to_string(c.command_id);
    // The label carries the entry's own command_id, not its index, so a null handler of number 7
    // reads "the handler of command 7 is null" wherever it stands in the table.
    Code(&problems, module, "the handler of " + label, reinterpret_cast<const void*>(c.handler));
    if (PluginText(d, 0, c.command_id).empty()) {
      problems.push_back("get_text gives no text for " + label);
    }
  }
  return problems;
}
