// What the option table gives the tests: the names list the reader must see, and stored forms
// made field by field.
#ifndef TESTS_BLACKBOX_OPTION_TABLE_SUPPORT_H
#define TESTS_BLACKBOX_OPTION_TABLE_SUPPORT_H

#include <stdint.h>

#include <string>

#include "options/option_codec.h"

// The names in the order of their fields, each with its NUL, and the empty name that ends them.
inline std::string TableOptionNames() {
  std::string names;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    names += OptionOfField(field).name;
    names += '\0';
  }
  return names + '\0';
}

// The field that an option stores for a value, by the rule of its kind: the text itself, the
// radio button's or the item's digit, "ON" or "OFF".
inline std::string StoredField(const OptionSpec& option, const std::string& text, int32_t number) {
  switch (option.kind) {
    case OptionKind::kText:
      return text;
    case OptionKind::kCheckBox:
      return number == 1 ? "ON" : "OFF";
    case OptionKind::kRadioPair:
    case OptionKind::kList:
      return std::to_string(number);
  }
  return "";  // no other kind: the switch names every one
}

// A value of an option other than its default: a text, the other radio button, the other check
// state, another item.
inline int32_t OtherNumber(const OptionSpec& option) {
  switch (option.kind) {
    case OptionKind::kRadioPair:
      return 3 - option.default_value;
    case OptionKind::kCheckBox:
      return 1 - option.default_value;
    case OptionKind::kList:
      return option.default_value == option.item_count - 1 ? 0 : option.item_count - 1;
    case OptionKind::kText:
      return 0;  // a text's other value is another text; its number is not read
  }
  return 0;  // no other kind: the switch names every one
}

#endif
