// The option table: one row per option, from which the names the reader sees, the stored form,
// the Options dialog's controls and the localisation of their labels all follow. Pure data, no
// Windows headers, so the codec built on it also builds natively.
#ifndef OPTIONS_OPTION_TABLE_H
#define OPTIONS_OPTION_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "res/resource.h"

// What an option is, and so how it is stored and which controls show it.
enum class OptionKind {
  kText,       // an edit field; the field is the text itself, at most kOptionTextSize - 1
  kRadioPair,  // two radio buttons; the field is "1" or "2"
  kCheckBox,   // a check box; the field is "ON" or "OFF"
  kList,       // a drop-down list of fixed items; the field is the decimal index of the item
};

// A label of an option: a control of the Options dialog and the text it takes when it opens.
struct OptionLabel {
  int32_t control;
  int32_t text_id;
};

struct OptionSpec {
  OptionKind kind;
  // Its place in the stored form, from 1: the reader keeps the stored form, so an option keeps
  // its place whatever place its row has here.
  int32_t field;
  const char* name;  // the name the reader sees in OptionNames
  // The value of a field that is empty or out of range, as a zeroed buffer gives: the radio
  // button (1 or 2), the check state (0 or 1), the list item's index. A text is empty then.
  int32_t default_value;
  int32_t controls[2];       // the edit field, the check box or the list; or the two radio buttons
  OptionLabel labels[3];     // the texts set when the dialog opens; unused places hold {0, 0}
  const char* const* items;  // a list's items, the same under every interface language
  int32_t item_count;
};

// The size of a text option's value: at most 255 characters and a NUL.
const uint32_t kOptionTextSize = 256;

// The list's items, in the order they are added; the list is sorted, and these sort in this order.
inline constexpr const char* kListItems[] = {"String1", "String2", "String3"};

// The rows, in the order in which the dialog's texts are set (the controls' order in the
// template); `field` gives each option's place in the stored form.
// clang-format off
inline constexpr OptionSpec kOptionTable[] = {
    {OptionKind::kText, 1, "E", 0, {IDC_OPTIONS_EDIT},
     {{IDC_OPTIONS_EDIT_LABEL, IDS_OPTIONS_EDIT_LABEL}}, nullptr, 0},
    {OptionKind::kList, 4, "COMBS", 0, {IDC_OPTIONS_COMBO},
     {{IDC_OPTIONS_COMBO_LABEL, IDS_OPTIONS_COMBO_LABEL}}, kListItems,
     static_cast<int32_t>(std::size(kListItems))},
    {OptionKind::kRadioPair, 2, "RB", 2, {IDC_OPTIONS_RADIO1, IDC_OPTIONS_RADIO2},
     {{IDC_OPTIONS_RADIO_GROUP, IDS_OPTIONS_RADIO_GROUP},
      {IDC_OPTIONS_RADIO1, IDS_OPTIONS_RADIO1},
      {IDC_OPTIONS_RADIO2, IDS_OPTIONS_RADIO2}}, nullptr, 0},
    {OptionKind::kCheckBox, 3, "CHB", 0, {IDC_OPTIONS_CHECK},
     {{IDC_OPTIONS_CHECK, IDS_OPTIONS_CHECK}}, nullptr, 0},
};
// clang-format on

const int32_t kOptionCount = static_cast<int32_t>(std::size(kOptionTable));

// ---- What follows from the table ----

// The row of the option stored in `field` (from 1).
constexpr const OptionSpec& OptionOfField(int32_t field) {
  size_t row = 0;
  while (row + 1 < std::size(kOptionTable) && kOptionTable[row].field != field) ++row;
  return kOptionTable[row];
}

constexpr size_t TextLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// The longest field an option stores, with its NUL.
constexpr uint32_t LongestField(const OptionSpec& option) {
  switch (option.kind) {
    case OptionKind::kText:
      return kOptionTextSize;
    case OptionKind::kCheckBox:
      return 4;  // "OFF"
    case OptionKind::kRadioPair:
    case OptionKind::kList:
      return 2;  // one digit
  }
  return 0;  // no other kind: the switch names every one, and the compiler says where one is new
}

// The longest stored form, every field at its longest.
constexpr uint32_t LongestStoredForm() {
  uint32_t size = 0;
  for (const OptionSpec& option : kOptionTable) size += LongestField(option);
  return size;
}

// OptionNames: each name with its NUL, then an empty name that ends the list.
constexpr size_t OptionNamesSize() {
  size_t size = 1;
  for (const OptionSpec& option : kOptionTable) size += TextLength(option.name) + 1;
  return size;
}

// The labels of all options, counted.
constexpr size_t OptionLabelCount() {
  size_t count = 0;
  for (const OptionSpec& option : kOptionTable) {
    for (const OptionLabel& label : option.labels) count += label.control != 0 ? 1 : 0;
  }
  return count;
}

// Whether every field from 1 to kOptionCount is the place of exactly one option.
constexpr bool FieldsAreEachPlaceOnce() {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    int32_t holders = 0;
    for (const OptionSpec& option : kOptionTable) holders += option.field == field ? 1 : 0;
    if (holders != 1) return false;
  }
  return true;
}

// Whether each row's default and controls suit its kind.
constexpr bool RowsSuitTheirKinds() {
  for (const OptionSpec& option : kOptionTable) {
    if (option.controls[0] == 0 || option.name[0] == '\0') return false;
    switch (option.kind) {
      case OptionKind::kRadioPair:
        if (option.controls[1] == 0) return false;
        if (option.default_value != 1 && option.default_value != 2) return false;
        break;
      case OptionKind::kCheckBox:
        if (option.default_value != 0 && option.default_value != 1) return false;
        break;
      case OptionKind::kList:
        // One decimal digit per index.
        if (option.items == nullptr || option.item_count < 1 || option.item_count > 10) {
          return false;
        }
        if (option.default_value < 0 || option.default_value >= option.item_count) return false;
        break;
      case OptionKind::kText:
        break;
    }
  }
  return true;
}

static_assert(FieldsAreEachPlaceOnce(), "each option has its own place in the stored form");
static_assert(RowsSuitTheirKinds(), "an option's default and controls must suit its kind");

#endif
