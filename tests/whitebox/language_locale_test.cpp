// The language-file header is compared by lstrcmpA and lstrcmpiA, under the locale's rules: code
// page 1252 ignores a soft hyphen (0xAD) and folds accented letters, which a byte-wise comparison
// would not.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "lang/language_header.h"

namespace {

const char kIdentity[] = "Tarnivel test plugin-converter from Tarnivel";

bool Matches(const std::string& head, const char* name) {
  return LanguageHeaderMatches(head.data(), static_cast<uint32_t>(head.size()), kIdentity, name);
}

TEST(LanguageLocale, HeaderFollowsLstrcmpAAndLstrcmpiA) {
  ASSERT_EQ(GetACP(), 1252u) << "run under the C locale";
  EXPECT_TRUE(Matches("Tarnivel test plugin-con\xADverter from Tarnivel\r\nGerman\r\n", "German"));
  EXPECT_TRUE(
      Matches("Tarnivel test plugin-converter from Tarnivel\r\n\xC4sthetik\r\n", "\xE4STHETIK"));
  // Case still counts in the identity line.
  EXPECT_FALSE(Matches("Tarnivel test plugin-converter from TARNIVEL\r\nGerman\r\n", "German"));
}

}  // namespace
