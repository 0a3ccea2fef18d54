// Option fields are compared by lstrcmpA, under the locale's rules: code page 1252 ignores a soft
// hyphen (0xAD), so "O\xADN" reads as "ON" and "1\xAD" as "1". A byte-wise comparison would not.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "options/options.h"

namespace {

TEST(LocaleCompare, OptionFieldsFollowLstrcmpA) {
  ASSERT_EQ(GetACP(), 1252u) << "run under the C locale";
  // Each radio pair and check box away from its default, with a soft hyphen in its field.
  std::string fields;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    if (option.kind == OptionKind::kRadioPair) {
      fields += option.default_value == 1 ? "2\xAD" : "1\xAD";
    } else if (option.kind == OptionKind::kCheckBox) {
      fields += option.default_value == 0 ? "O\xAD"
                                            "N"
                                          : "OF\xAD"
                                            "F";
    }
    fields += '\0';
  }
  ASSERT_LE(fields.size(), sizeof OptionValues);
  memset(OptionValues, 0, sizeof OptionValues);
  memcpy(OptionValues, fields.data(), fields.size());
  ParseOptionValues();
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    SCOPED_TRACE(option.name);
    if (option.kind == OptionKind::kRadioPair) {
      EXPECT_EQ(option_state.values[field - 1].number, 3 - option.default_value);
    } else if (option.kind == OptionKind::kCheckBox) {
      EXPECT_EQ(option_state.values[field - 1].number, 1 - option.default_value);
    }
  }
  memset(OptionValues, 0, sizeof OptionValues);
}

}  // namespace
