// Static state of the options.
#include "options/options.h"

namespace {

struct NamesList {
  char bytes[OptionNamesSize()];
};

constexpr NamesList BuildOptionNames() {
  NamesList names{};
  size_t at = 0;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    for (const char* c = OptionOfField(field).name; *c != '\0'; ++c) names.bytes[at++] = *c;
    names.bytes[at++] = '\0';
  }
  names.bytes[at] = '\0';
  return names;
}

// Written by the compiler from the option table.
constexpr NamesList kNames = BuildOptionNames();

}  // namespace

const char* const OptionNames = kNames.bytes;

// Zero at load, which stands for the defaults. The reader may write here too; on the plug-in's
// side only StoreOptionValues does, after OK in the Options dialog.
char OptionValues[kOptionValuesSize];

// Working copy, overwritten from OptionValues by every conversion and every Options dialog.
OptionState option_state;

void ParseOptionValues() { ParseOptionText(OptionValues, &option_state); }

void StoreOptionValues() { StoreOptionText(option_state, OptionValues); }
