// Option fields are compared by lstrcmpA, under the locale's rules: code page 1252 ignores a soft
// hyphen (0xAD), so "O\xADN" reads as "ON" and "1\xAD" as "1". A byte-wise comparison would not.
#include <gtest/gtest.h>
#include <string.h>

#include "options/options.h"

namespace {

TEST(LocaleCompare, OptionFieldsFollowLstrcmpA) {
  ASSERT_EQ(GetACP(), 1252u) << "run under the C locale";
  memset(OptionValues, 0, sizeof OptionValues);
  memcpy(OptionValues,
         "\0"
         "1\xAD\0"
         "O\xADN\0",
         8);
  ParseOptionValues();
  EXPECT_EQ(option_state.radio_choice, 1);
  EXPECT_EQ(option_state.check_state, 1);
  memset(OptionValues, 0, sizeof OptionValues);
}

}  // namespace
