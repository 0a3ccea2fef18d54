// The language-file header is compared by lstrcmpA and lstrcmpiA, under the locale's rules: code
// page 1252 ignores a soft hyphen (0xAD) and folds accented letters, which a byte-wise comparison
// would not.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/text_variants.h"
#include "lang/language_header.h"
#include "profile.h"

namespace {

const std::string kIdentity = CONVERTER_IDENTITY_LINE;

bool Matches(const std::string& head, const char* name) {
  return LanguageHeaderMatches(head.data(), static_cast<uint32_t>(head.size()), kIdentity.c_str(),
                               name);
}

TEST(LanguageLocale, HeaderFollowsLstrcmpAAndLstrcmpiA) {
  ASSERT_EQ(GetACP(), 1252u) << "run under the C locale";
  std::string hyphenated = kIdentity;
  hyphenated.insert(hyphenated.size() / 2, "\xAD");
  EXPECT_TRUE(Matches(hyphenated + "\r\nGerman\r\n", "German"));
  EXPECT_TRUE(Matches(kIdentity + "\r\n\xC4sthetik\r\n", "\xE4STHETIK"));
  // Case still counts in the identity line.
  const std::string other_case = SwapLetterCase(kIdentity);
  if (other_case != kIdentity) {
    EXPECT_FALSE(Matches(other_case + "\r\nGerman\r\n", "German"));
  }
}

}  // namespace
