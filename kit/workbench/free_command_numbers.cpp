// Finding the command numbers still free.
#include "kit/workbench/free_command_numbers.h"

#include <set>

#include "kit/workbench/plugin_resources.h"
#include "kit/workbench/text_ids.h"

// The last number whose string can exist: string identifiers are 16 bits.
static const int32_t kLastCommandNumber = 0xFFFF - kTextIdOffset;

// Adds "first to last", or the one number, to the list.
static void AddRun(std::string* runs, int32_t first, int32_t last) {
  if (!runs->empty()) *runs += ", ";
  *runs += std::to_string(first);
  if (last > first) *runs += " to " + std::to_string(last);
}

std::string FreeCommandNumbers(const PluginDescriptor& d, HMODULE module) {
  const std::vector<int32_t> served = ServedTextNumbers(d);
  std::set<int32_t> taken(served.begin(), served.end());
  for (int32_t id : StringTableIds(module)) taken.insert(id - kTextIdOffset);
  std::string runs;
  int32_t first = 1;  // where the run of free numbers now looked at begins
  for (int32_t number : taken) {
    if (number < first || number > kLastCommandNumber) continue;
    if (number > first) AddRun(&runs, first, number - 1);
    first = number + 1;
  }
  if (first <= kLastCommandNumber) AddRun(&runs, first, kLastCommandNumber);
  return runs.empty() ? "none" : runs;
}
