// The signature test, the block size and the body mapping, on bytes alone.
#include "convert/body_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The text is mapped into a block of exactly its size, so the sanitizers see a write past it.
std::string Map(const std::string& body, uint32_t tab_width) {
  uint32_t tabs = CountTabs(Bytes(body), static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> out(body.size() - tabs + tabs * tab_width, '?');
  MapBody(Bytes(body), static_cast<uint32_t>(body.size()), tab_width, out.data(),
          static_cast<uint32_t>(out.size()));
  return std::string(out.begin(), out.end());
}

// The mapping written the plain way, one byte at a time.
std::string PlainMap(const std::string& body, uint32_t tab_width) {
  std::string text;
  for (char c : body) {
    if (c == '\t') {
      text.append(tab_width, ' ');
    } else {
      text += c == '\0' ? ' ' : c;
    }
  }
  return text;
}

// A body of `length` letters that change from byte to byte, so a byte out of place shows.
std::string Letters(size_t length) {
  std::string body;
  for (size_t i = 0; i < length; ++i) body += static_cast<char>('a' + i % 26);
  return body;
}

TEST(BodyMap, SignatureIsComparedByteForByte) {
  EXPECT_TRUE(StartsWithSignature(Bytes("//mtff//"), 8));
  EXPECT_TRUE(StartsWithSignature(Bytes("//mtff//body"), 12));
  EXPECT_FALSE(StartsWithSignature(Bytes("//MTFF//body"), 12));
  EXPECT_FALSE(StartsWithSignature(Bytes("//mtff/"), 7));
  EXPECT_FALSE(StartsWithSignature(Bytes(""), 0));
}

TEST(BodyMap, MapsNulToSpaceAndExpandsTabs) {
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
      {std::string("a\0b\r\n\x80\xff", 7), 8, std::string("a b\r\n\x80\xff", 7)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Map(c.body, c.tab_width), c.text) << "tab width " << c.tab_width;
  }
}

TEST(BodyMap, BlockSizeIsTextPlusEightOrRefusedBeyond32Bits) {
  uint32_t size = 0;
  ASSERT_TRUE(TextBlockSize(11, 1, 4, &size));
  EXPECT_EQ(size, 14u);
  ASSERT_TRUE(TextBlockSize(11, 1, 0, &size));
  EXPECT_EQ(size, 10u);
  ASSERT_TRUE(TextBlockSize(9, 1, 0xFFFFFFF7u, &size));
  EXPECT_EQ(size, 0xFFFFFFFFu);
  // Where 32-bit arithmetic would wrap to a small block, the size is refused.
  EXPECT_FALSE(TextBlockSize(9, 1, 0xFFFFFFF8u, &size));
  EXPECT_FALSE(TextBlockSize(12, 4, 0x40000001u, &size));
  EXPECT_FALSE(TextBlockSize(0x7FFFFFFF, 0x7FFFFFF7, 0xFFFFFFFFu, &size));
}

TEST(BodyMap, CountsOnlyTabs) {
  std::string body("\t\x09 \t\x89\x19", 6);
  EXPECT_EQ(CountTabs(Bytes(body), 6), 3u);
  EXPECT_EQ(CountTabs(Bytes(body), 0), 0u);
}

// The body is read 16 bytes at a time: a tab or NUL on each side of a chunk's edge, at the last
// byte, and runs that end just before or after an edge must come out as the plain mapping gives
// them, for tab widths that fit in a chunk, fill it, exceed it, and drop the tab.
TEST(BodyMap, AgreesWithPlainMappingAroundChunkEdges) {
  const uint32_t widths[] = {0, 1, 4, 15, 16, 17, 40};
  const size_t lengths[] = {1, 15, 16, 17, 31, 32, 33, 47, 48, 49, 64};
  for (uint32_t width : widths) {
    for (size_t length : lengths) {
      for (char special : {'\t', '\0'}) {
        for (size_t at = 0; at < length; ++at) {
          std::string body = Letters(length);
          body[at] = special;
          ASSERT_EQ(Map(body, width), PlainMap(body, width))
              << "width " << width << ", length " << length << ", special at " << at;
          body[length - 1 - at] = special;  // and a second one, mirrored
          ASSERT_EQ(Map(body, width), PlainMap(body, width))
              << "width " << width << ", length " << length << ", specials at " << at << " and "
              << length - 1 - at;
        }
      }
    }
  }
}

// Bodies made mostly of tabs: with width 0 the text is far shorter than the body, so the end of
// the text comes long before the end of the body.
TEST(BodyMap, MapsRunsOfTabsAndNuls) {
  for (uint32_t width : {0u, 1u, 3u, 16u}) {
    for (size_t length : {16u, 17u, 33u, 100u}) {
      std::string tabs(length, '\t');
      EXPECT_EQ(Map(tabs, width), std::string(length * width, ' ')) << width << " " << length;
      std::string mixed = tabs;
      mixed[length / 2] = '\0';
      mixed[length - 1] = 'z';
      EXPECT_EQ(Map(mixed, width), PlainMap(mixed, width)) << width << " " << length;
    }
  }
}

// The count is summed over byte lanes that are emptied every 255 chunks: counts beyond what one
// lane holds, and tabs in the last bytes after the whole chunks, must all be seen.
TEST(BodyMap, CountsTabsBeyondWhatOneLaneHolds) {
  std::string all_tabs(16 * 600 + 7, '\t');
  EXPECT_EQ(CountTabs(Bytes(all_tabs), static_cast<uint32_t>(all_tabs.size())), all_tabs.size());
  std::string one_lane = Letters(16 * 600);
  for (size_t i = 5; i < one_lane.size(); i += 16) one_lane[i] = '\t';
  EXPECT_EQ(CountTabs(Bytes(one_lane), static_cast<uint32_t>(one_lane.size())), 600u);
  for (size_t length = 0; length <= 40; ++length) {
    std::string body(length, '\t');
    EXPECT_EQ(CountTabs(Bytes(body), static_cast<uint32_t>(length)), length);
  }
}

}  // namespace
