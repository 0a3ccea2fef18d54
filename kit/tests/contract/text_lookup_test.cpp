// Finding an entry in a language text and copying its value, on bytes alone.
#include "kit/contract/text_lookup.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "profile.h"

namespace {

// The two header lines; every case text begins with them unless it tests the first line itself.
const std::string kHead = CONVERTER_IDENTITY_LINE "\r\nRussian\r\n";

struct Lookup {
  int32_t result;
  std::string out;    // up to the first NUL
  bool guard_intact;  // nothing written past `max`
};

Lookup Look(const std::string& text, int32_t id, int32_t max) {
  const size_t guard = 16;
  std::string buffer(static_cast<size_t>(max) + guard, '#');
  Lookup l;
  l.result = LookupText(text.c_str(), id, &buffer[0], max);
  l.out = buffer.c_str();
  l.guard_intact = buffer.compare(static_cast<size_t>(max), guard, std::string(guard, '#')) == 0;
  return l;
}

TEST(TextLookup, FindsTheEntryAndCopiesItsValue) {
  struct Case {
    const char* what;
    std::string text;
    int32_t id;
    int32_t max;
    std::string expected;
  } cases[] = {
      {"plain entry", kHead + "1011=Title\r\n", 1011, 64, "Title"},
      {"last line without CR LF", kHead + "1011=Title", 1011, 64, "Title"},
      {"a fifth digit is no match", kHead + "10110=X\r\n1011=Y\r\n", 1011, 64, "Y"},
      {"space before =", kHead + "1011 =X\r\n", 1011, 64, ""},
      {"space before the digits", kHead + " 1011=X\r\n", 1011, 64, ""},
      {"first of two wins", kHead + "1011=First\r\n1011=Second\r\n", 1011, 64, "First"},
      {"first line is never a candidate", "1011=X\r\nRussian\r\n", 1011, 64, ""},
      {"name line is a candidate", "Tarnivel\r\n1011=Name\r\n1011=Entry\r\n", 1011, 64, "Name"},
      {"empty first line", "\r\n1011=X", 1011, 64, "X"},
      {"empty lines are passed", kHead + "\r\n\r\n1011=X\r\n", 1011, 64, "X"},
      {"other identifiers are passed", kHead + "1012=A\r\n1013=B\r\n", 1013, 64, "B"},
      {"empty value then CR LF", kHead + "1011=\r\n1011=Late\r\n", 1011, 64, ""},
      {"empty value at the end", kHead + "1011=", 1011, 64, ""},
      {"NUL before the entry", kHead + std::string("x\0\r\n1011=X\r\n", 12), 1011, 64, ""},
      {"negative identifier", kHead + "-5=Minus\r\n5=Plus\r\n", -5, 64, "Minus"},
      {"smallest identifier", kHead + "-2147483648=Min\r\n", INT32_MIN, 64, "Min"},
      {"zero", kHead + "00=No\r\n0=Zero\r\n", 0, 64, "Zero"},
      {"one escape", kHead + "1011=First\\r\\nSecond\r\n", 1011, 64, "First\r\nSecond"},
      {"two escapes in a row", kHead + "1011=\\r\\n\\r\\n\r\n", 1011, 64, "\r\n\r\n"},
      {"escape before the line end", kHead + "1011=A\\r\\n\r\n", 1011, 64, "A\r\n"},
      {"backslash before an escape", kHead + "1011=\\\\r\\n\r\n", 1011, 64, "\\\r\n"},
      {"half escapes are copied", kHead + "1011=a\\nb\\rc\\r\\d\r\n", 1011, 64, "a\\nb\\rc\\r\\d"},
      {"lone CR and LF are ordinary", kHead + "1011=a\rb\nc\r\n", 1011, 64, "a\rb\nc"},
      // A line begins only behind CR LF: a key behind a lone LF or a lone CR begins no entry.
      {"key behind a lone LF", kHead + "x\n1011=X\r\n", 1011, 64, ""},
      {"key behind a lone CR", kHead + "x\r1011=X\r\n", 1011, 64, ""},
      {"key behind an LF in a value", kHead + "1012=a\n1011=X\r\n", 1011, 64, ""},
      {"LF right behind CR LF", kHead + "\n1011=Early\r\n1011=Late\r\n", 1011, 64, "Late"},
      {"CR right before CR LF", kHead + "x\r\r\n1011=X\r\n", 1011, 64, "X"},
      {"lone LF in the first line", "Tarnivel\n1011=X\r\nRussian\r\n", 1011, 64, ""},
      {"cut at max", kHead + "1011=1234567\r\n", 1011, 5, "1234"},
      {"exactly fits", kHead + "1011=1234\r\n", 1011, 5, "1234"},
      {"consumed reaches max", kHead + "1011=\\r\\n\\r\\n\\r\\nabc\r\n", 1011, 10, "\r\n\r\n\r\n"},
      {"escape that does not fit whole", kHead + "1011=ab\\r\\n\r\n", 1011, 4, "ab"},
      // The cut at and around an escape: "ab", the escape and "cd" are 8 characters consumed for
      // 6 stored. After the escape 6 are consumed, so with max 6 the copy stops there although
      // one more character would fit.
      {"cut right behind the escape", kHead + "1011=ab\\r\\ncd\r\n", 1011, 5, "ab\r\n"},
      {"escape consumes up to max", kHead + "1011=ab\\r\\ncd\r\n", 1011, 6, "ab\r\n"},
      {"consumed reaches max behind the escape", kHead + "1011=ab\\r\\ncd\r\n", 1011, 7, "ab\r\nc"},
      {"whole value behind an escape", kHead + "1011=ab\\r\\ncd\r\n", 1011, 8, "ab\r\ncd"},
      {"max 1", kHead + "1011=Title\r\n", 1011, 1, ""},
  };
  for (const Case& c : cases) {
    Lookup l = Look(c.text, c.id, c.max);
    EXPECT_EQ(l.out, c.expected) << c.what;
    EXPECT_EQ(l.result, static_cast<int32_t>(c.expected.size())) << c.what;
    EXPECT_TRUE(l.guard_intact) << c.what;
  }
}

TEST(TextLookup, EmptiesTheBufferWhenNothingMatches) {
  char out[8];
  memset(out, 'z', sizeof out);
  EXPECT_EQ(LookupText((kHead + "1012=X").c_str(), 1011, out, sizeof out), 0);
  EXPECT_EQ(out[0], '\0');
}

TEST(TextLookup, LeavesTheLanguageTextAsItWas) {
  const std::string text = kHead + "1011=A\\r\\nB\r\n";
  std::string copy = text;
  char out[16];
  LookupText(copy.c_str(), 1011, out, sizeof out);
  EXPECT_EQ(copy, text);
}

}  // namespace
