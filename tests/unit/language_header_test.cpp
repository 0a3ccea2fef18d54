// The header test of a language file, on bytes alone: the two line ends, the identity line and the
// language-name line. Texts here are ASCII, so the native byte-wise comparison and the Windows
// locale comparison agree; the locale's part is tested under Windows.
#include "lang/language_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_variants.h"
#include "profile.h"

namespace {

// The identity line is an argument: the test gives the profile's, as the plug-in does.
const std::string kIdentity = CONVERTER_IDENTITY_LINE;

bool Matches(const std::string& head, const char* name, uint32_t n) {
  return LanguageHeaderMatches(head.data(), n, kIdentity.c_str(), name);
}

bool Matches(const std::string& head, const char* name) {
  return Matches(head, name, static_cast<uint32_t>(head.size()));
}

TEST(LanguageHeader, FollowsTheHeaderRules) {
  struct Case {
    const char* what;
    std::string head;
    const char* name;
    bool matches;
  };
  const size_t half = kIdentity.size() / 2;
  std::vector<Case> cases = {
      {"identity and name", kIdentity + "\r\nRussian\r\n", "Russian", true},
      {"entries behind the header", kIdentity + "\r\nRussian\r\n1011=X\r\n", "Russian", true},
      {"name in another case", kIdentity + "\r\nrUSSIAN\r\n", "Russian", true},
      {"other language", kIdentity + "\r\nGerman\r\n", "Russian", false},
      {"name is a prefix", kIdentity + "\r\nRuss\r\n", "Russian", false},
      {"identity with a trailing space", kIdentity + " \r\nRussian\r\n", "Russian", false},
      {"byte-order mark", "\xEF\xBB\xBF" + kIdentity + "\r\nRussian\r\n", "Russian", false},
      {"LF line ends", kIdentity + "\nRussian\n", "Russian", false},
      {"no line end behind the name", kIdentity + "\r\nRussian", "Russian", false},
      {"only a CR behind the name", kIdentity + "\r\nRussian\r", "Russian", false},
      {"no line end at all", kIdentity, "Russian", false},
      {"empty", "", "Russian", false},
      {"LF before the CR", kIdentity + "\r\nRussian\n\r", "Russian", false},
      {"the name line begins behind the LF", kIdentity + "\r\n\nRussian\r\n", "Russian", false},
      {"empty name line and empty name", kIdentity + "\r\n\r\n", "", true},
      {"NUL ends the identity line", kIdentity + std::string("\0junk", 5) + "\r\nRussian\r\n",
       "Russian", true},
      {"NUL ends the name line", kIdentity + "\r\nRussian" + std::string("\0junk", 5) + "\r\n",
       "Russian", true},
      {"NUL inside the identity",
       kIdentity.substr(0, half) + '\0' + kIdentity.substr(half) + "\r\nRussian\r\n", "Russian",
       false},
  };
  const std::string other_case = SwapLetterCase(kIdentity);
  if (other_case != kIdentity) {
    cases.push_back(
        {"identity in the other letter case", other_case + "\r\nRussian\r\n", "Russian", false});
  }
  for (const Case& c : cases) EXPECT_EQ(Matches(c.head, c.name), c.matches) << c.what;
}

// A header whose second CR sits at `cr` (counting from 0), the name line padded to reach it.
std::string HeaderWithSecondCrAt(size_t cr, std::string* name) {
  std::string head = kIdentity + "\r\n";
  *name = std::string(cr - head.size(), 'n');
  return head + *name + "\r\n1011=X\r\n";
}

TEST(LanguageHeader, LooksOnlyAtTheFirstBytes) {
  std::string name;
  std::string head = HeaderWithSecondCrAt(1022, &name);
  EXPECT_TRUE(Matches(head, name.c_str())) << "CR at 1022, LF at 1023";
  head = HeaderWithSecondCrAt(1023, &name);
  EXPECT_FALSE(Matches(head, name.c_str())) << "CR at 1023, LF at 1024";

  // `n` is the file's size when that is smaller: the LF behind the name is then not seen.
  head = kIdentity + "\r\nRussian\r\n";
  EXPECT_TRUE(Matches(head, "Russian", static_cast<uint32_t>(head.size())));
  EXPECT_FALSE(Matches(head, "Russian", static_cast<uint32_t>(head.size() - 1)));
}

}  // namespace
