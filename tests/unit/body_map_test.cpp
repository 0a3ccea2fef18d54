// The signature test, the block size and the body mapping, on bytes alone.
#include "convert/body_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Map(const std::string& body, uint32_t tab_width) {
  uint32_t tabs = CountTabs(Bytes(body), static_cast<uint32_t>(body.size()));
  std::string out(body.size() - tabs + tabs * tab_width, '?');
  MapBody(Bytes(body), static_cast<uint32_t>(body.size()), tab_width,
          reinterpret_cast<uint8_t*>(&out[0]));
  return out;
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

}  // namespace
