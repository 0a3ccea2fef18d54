// The test format's own cases: the signature, the rule's texts and lengths, and the places where
// the fast code's chunks and blocks meet, for every way the format applies the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/text_rules.h"
#include "profile.h"
#include "tests/support/text_variants.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint32_t Size(const std::string& s) { return static_cast<uint32_t>(s.size()); }

// A body alone, as the rule sees a document's once parsing has found where it starts.
FormatDocument OfBody(const std::string& body) {
  return FormatDocument{Bytes(body), Size(body), 0, 0, 0, NULL};
}

// The text's length by `rule`: its answer, and the length where it is done.
FormatAnswer LengthOf(const TextRule& rule, const std::string& body, uint32_t tab_width,
                      uint32_t* text_length) {
  FormatDocument document = OfBody(body);
  return rule.text_length(&document, tab_width, text_length);
}

// The body mapped by `rule`, from a copy of exactly the body's size into a block of exactly the
// text's size, so that the sanitizers see a read past the one or a write past the other.
std::string Map(const TextRule& rule, const std::string& body, uint32_t tab_width) {
  const std::vector<uint8_t> in(body.begin(), body.end());
  FormatDocument document = {in.data(), Size(body), 0, 0, 0, NULL};
  uint32_t text_length = 0;
  EXPECT_EQ(rule.text_length(&document, tab_width, &text_length), kFormatDone) << rule.name;
  std::vector<uint8_t> out(text_length, '?');
  EXPECT_EQ(rule.map_text(document, tab_width, out.data(), text_length), kFormatDone) << rule.name;
  return std::string(out.begin(), out.end());
}

// Every way that this processor runs, found once.
const std::vector<TextRule>& Ways() {
  static const std::vector<TextRule> ways = TextRulesHere();
  return ways;
}

// The name of the first way that maps the body otherwise than the plain rule, or "" when every
// way agrees.
std::string WayThatDisagrees(const std::string& body, uint32_t tab_width) {
  const std::string expected = Map(kPlainRule, body, tab_width);
  for (const TextRule& rule : Ways()) {
    if (rule.map_text != kPlainRule.map_text && Map(rule, body, tab_width) != expected) {
      return rule.name;
    }
  }
  return "";
}

// A body of `length` letters that change from byte to byte, so a byte out of place shows.
std::string Letters(size_t length) {
  std::string body;
  for (size_t i = 0; i < length; ++i) body += static_cast<char>('a' + i % 26);
  return body;
}

TEST(TestFormat, SignatureIsComparedByteForByte) {
  const std::string signature = CONVERTER_SIGNATURE;
  const uint32_t n = Size(signature);
  FormatDocument document;
  ASSERT_EQ(ParseDocument(Bytes(signature + "body"), n + 4, &document), kFormatDone);
  EXPECT_EQ(document.body_start, n);
  if (SwapLetterCase(signature) != signature) {
    EXPECT_EQ(ParseDocument(Bytes(SwapLetterCase(signature) + "body"), n + 4, &document),
              kFormatForeign);
  }
  EXPECT_EQ(ParseDocument(Bytes(WithLastByteChanged(signature) + "body"), n + 4, &document),
            kFormatForeign);
  EXPECT_EQ(ParseDocument(Bytes(signature), n - 1, &document), kFormatForeign) << "one byte short";
  EXPECT_EQ(ParseDocument(Bytes(""), 0, &document), kFormatForeign);
}

// Every way of applying the rule gives the texts that the rule gives.
TEST(TestFormat, MapsNulToSpaceAndExpandsTabs) {
  struct Case {
    std::string body;
    uint32_t tab_width;
    std::string text;
  } cases[] = {
      {"A\tB", 4, "A    B"},
      {"A\tB", 1, "A B"},
      {"A\tB", 0, "AB"},
      {std::string(1, '\0'), 4, " "},
      {"\t", 0, ""},
      {"\t\t", 2, "    "},
      {"", 4, ""},
      {std::string("a\0b\r\n\x80\xff", 7), 8, std::string("a b\r\n\x80\xff", 7)},
      {std::string("\t\x09 \t\x89\x19", 6), 1, std::string("    \x89\x19", 6)},
  };
  for (const Case& c : cases) {
    for (const TextRule& rule : Ways()) {
      EXPECT_EQ(Map(rule, c.body, c.tab_width), c.text)
          << rule.name << ", tab width " << c.tab_width;
    }
  }
}

// The length is reckoned without wrap-around: where 32-bit arithmetic would give a small text,
// it is refused.
TEST(TestFormat, LengthIsRefusedBeyond32Bits) {
  struct Case {
    std::string body;
    uint32_t tab_width;
    FormatAnswer answer;
    uint32_t text_length;
  } cases[] = {
      {"\t", 0xFFFFFFFFu, kFormatDone, 0xFFFFFFFFu},
      {"a\t", 0xFFFFFFFEu, kFormatDone, 0xFFFFFFFFu},
      {"a\t", 0xFFFFFFFFu, kFormatTooLarge, 0},
      {"\t\t", 0x80000000u, kFormatTooLarge, 0},
      {"\t\t\t\t", 0x3FFFFFFFu, kFormatDone, 0xFFFFFFFCu},
      {"\t\t\t\t", 0x40000001u, kFormatTooLarge, 0},
      {"\t\t\t\t", 0xFFFFFFFFu, kFormatTooLarge, 0},
  };
  for (const Case& c : cases) {
    for (const TextRule& rule : Ways()) {
      uint32_t text_length = 0;
      FormatAnswer answer = LengthOf(rule, c.body, c.tab_width, &text_length);
      EXPECT_EQ(answer, c.answer) << rule.name << ", " << c.body.size() << " bytes, tab width "
                                  << c.tab_width;
      if (c.answer == kFormatDone) {
        EXPECT_EQ(text_length, c.text_length);
      }
    }
  }
}

// The tabs are counted per byte lane, in the four quarters of the body at once, and the lanes are
// summed before they overflow: counts beyond what one lane holds, and tabs in the bytes behind the
// quarters' whole blocks, must all be seen. With tab width 2 the text is one byte longer per tab,
// with 0 one byte shorter.
TEST(TestFormat, LengthCountsTabsBeyondWhatOneLaneHolds) {
  std::string all_tabs(16 * 600 + 7, '\t');
  std::string one_lane = Letters(16 * 600);
  for (size_t i = 5; i < one_lane.size(); i += 16) one_lane[i] = '\t';
  struct Case {
    std::string body;
    uint32_t tabs;
  } cases[] = {{all_tabs, Size(all_tabs)}, {one_lane, 600}};
  for (const TextRule& rule : Ways()) {
    for (const Case& c : cases) {
      uint32_t text_length = 0;
      ASSERT_EQ(LengthOf(rule, c.body, 2, &text_length), kFormatDone);
      EXPECT_EQ(text_length, Size(c.body) + c.tabs) << rule.name;
      ASSERT_EQ(LengthOf(rule, c.body, 0, &text_length), kFormatDone);
      EXPECT_EQ(text_length, Size(c.body) - c.tabs) << rule.name;
    }
    for (uint32_t length = 0; length <= 40; ++length) {
      std::string body(length, '\t');
      uint32_t text_length = 0;
      ASSERT_EQ(LengthOf(rule, body, 3, &text_length), kFormatDone);
      EXPECT_EQ(text_length, 3 * length) << rule.name;
    }
  }
}

// The body is read in chunks and blocks of chunks: a tab or NUL on each side of an edge, at the
// last byte, and runs that end just before or after an edge must come out as the reference gives
// them, for tab widths that fit in a chunk, fill it, exceed it, and drop the tab.
TEST(TestFormat, AgreesWithReferenceAroundChunkEdges) {
  const uint32_t widths[] = {0, 1, 4, 8, 15, 16, 17, 31, 32, 33, 40};
  // 1200 bytes leave room for the block loops at every width they take, up to 16; at 1201 the
  // mirrored pair also lands 32 bytes apart, at the same place in both halves of a block.
  const size_t lengths[] = {1,  15, 16, 17, 31, 32, 33,  47,   48,  49,
                            63, 64, 65, 95, 96, 97, 130, 1200, 1201};
  for (uint32_t width : widths) {
    for (size_t length : lengths) {
      for (char special : {'\t', '\0'}) {
        for (size_t at = 0; at < length; ++at) {
          std::string body = Letters(length);
          body[at] = special;
          ASSERT_EQ(WayThatDisagrees(body, width), "")
              << "width " << width << ", length " << length << ", special at " << at;
          body[length - 1 - at] = special;  // and a second one, mirrored
          ASSERT_EQ(WayThatDisagrees(body, width), "")
              << "width " << width << ", length " << length << ", specials at " << at << " and "
              << length - 1 - at;
        }
      }
    }
  }
}

// A block loop stops where the body or the text has no room for another block, and either may
// stop it first. 80 bytes with 65 tabs leave room in the text, and the block's last chunk, with one
// tab, reaches furthest into the body; alone they go the way of bodies with many tabs, behind 2048
// letters the way of bodies with few. With tab width 0, 64 tabs make no text, and the 81 bytes
// behind them leave room in the body for a block without a tab, which reaches furthest into the
// text. The shuffles' block of 56 letters and 8 tabs at width 0 stores 32 bytes from the start of
// its last half, which has no text, and the 41 letters behind leave just the room that it asks.
TEST(TestFormat, BlockLoopsStayWithinTheBodyAndTheText) {
  const std::string tail = std::string(49, '\t') + Letters(15) + std::string(16, '\t');
  const struct {
    std::string body;
    uint32_t width;
  } cases[] = {{tail, 2},
               {tail, 16},
               {Letters(2048) + tail, 4},
               {std::string(64, '\t') + Letters(80) + '\t', 0},
               {Letters(56) + std::string(8, '\t') + Letters(41), 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(WayThatDisagrees(c.body, c.width), "")
        << "width " << c.width << ", length " << c.body.size();
  }
}

// Bodies with many tabs and NULs in a chunk, from sparse to nothing else, from a fixed
// pseudo-random sequence: every arrangement of several special bytes in one chunk and across
// chunks, for every length up to a few blocks.
TEST(TestFormat, AgreesWithReferenceOnCrowdedBodies) {
  const uint32_t widths[] = {0, 1, 2, 7, 8, 16, 17, 64};
  const uint32_t percents[] = {5, 30, 60, 100};  // of the bytes that are tabs or NULs
  uint32_t state = 1;
  for (uint32_t width : widths) {
    for (uint32_t percent : percents) {
      for (size_t length = 0; length <= 300; ++length) {
        std::string body;
        for (size_t i = 0; i < length; ++i) {
          state = state * 1103515245u + 12345u;
          uint32_t r = state >> 8;
          if (r % 100 >= percent) {
            body += static_cast<char>('A' + r % 26);
          } else {
            body += r % 3 == 0 ? '\0' : '\t';
          }
        }
        ASSERT_EQ(WayThatDisagrees(body, width), "")
            << "width " << width << ", " << percent << " %, length " << length;
      }
    }
  }
}

}  // namespace
