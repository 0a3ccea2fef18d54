// An option table with integers of three ranges among the other kinds, for the tests of the codec
// and of the controls: the template's own table has no integer. Its rows stand in another order
// than their fields, as the plug-in's do.
#ifndef TESTS_SUPPORT_TEST_OPTION_TABLE_H
#define TESTS_SUPPORT_TEST_OPTION_TABLE_H

#include <string.h>

#include <iterator>

#include "options/option_codec.h"

inline constexpr const char* kTestListItems[] = {"first", "second"};

// The controls' identifiers are those of the test's own window; the labels are not used.
// clang-format off
inline constexpr OptionSpec kTestOptionRows[] = {
    // A line width: the range begins above 0, the default lies inside it.
    {OptionKind::kInteger, 2, "WIDTH", 72, {201}, {}, nullptr, 0, 20, 200},
    {OptionKind::kCheckBox, 4, "WRAP", 1, {202}, {}, nullptr, 0},
    // One digit, the default at the range's start.
    {OptionKind::kInteger, 1, "LEVEL", 0, {203}, {}, nullptr, 0, 0, 9},
    {OptionKind::kList, 5, "ORDER", 1, {204}, {}, kTestListItems,
     static_cast<int32_t>(std::size(kTestListItems))},
    // The widest range an integer may have.
    {OptionKind::kInteger, 3, "LIMIT", 1000, {205}, {}, nullptr, 0, 1, kLargestInteger},
    {OptionKind::kRadioPair, 6, "SIDE", 1, {206, 207}, {}, nullptr, 0},
};
// clang-format on

inline constexpr OptionTable kTestOptions = TableOf(kTestOptionRows);

static_assert(FieldsAreEachPlaceOnce(kTestOptions), "each test option has its own field");
static_assert(RowsSuitTheirKinds(kTestOptions), "the test options suit their kinds");
static_assert(LongestStoredForm(kTestOptions) <= kOptionValuesSize, "the test options fit");

// The row named `name`; the tests name only rows that are there.
inline const OptionSpec& TestOption(const char* name) {
  const OptionSpec* row = kTestOptionRows;
  while (row + 1 < std::end(kTestOptionRows) && strcmp(row->name, name) != 0) ++row;
  return *row;
}

#endif
