// The template's own option set and commands, as the tests that pin them know them. Those tests
// are the independent oracles of the template's DLL: they hold their own copy of what it has
// always had, and a converter whose options or commands differ passes them over (its option set
// and commands are pinned with its other golden values instead).
#ifndef TESTS_SUPPORT_TEMPLATE_OPTIONS_H
#define TESTS_SUPPORT_TEMPLATE_OPTIONS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

// The template's names, in the order of their fields, with the empty name that ends the list.
inline std::string TemplateOptionNames() { return std::string("E\0RB\0CHB\0COMBS\0\0", 16); }

// The template's option fields, by their place in OptionState::values.
enum TemplateOptionField { kEditField = 0, kRadioField = 1, kCheckField = 2, kListField = 3 };

// The template's commands: About, then Go-to.
inline std::vector<int32_t> TemplateCommandNumbers() { return {51, 52}; }

// A names list as the descriptor gives it, up to and with the empty name that ends it.
inline std::string NamesList(const char* names) {
  size_t size = 0;
  while (names[size] != '\0') size += strlen(names + size) + 1;
  return std::string(names, size + 1);
}

inline const char kNotTheTemplatesOptions[] =
    "this converter's options or commands are not the template's: the tests of the option and "
    "command tables cover them, and its golden values pin them";

#endif
