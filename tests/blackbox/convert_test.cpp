// The probe and the converter, through the descriptor's probe and convert slots.
#include "tests/blackbox/plugin_fixture.h"

namespace {

const std::string kSignature = "//mtff//";

int32_t Probe(PluginDescriptor& d, const std::string& data) {
  return d.probe(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()),
                 0);
}

TEST_F(PluginTest, ProbeClaimsTheSignatureAndShortDocuments) {
  struct Case {
    std::string data;
    int32_t result;
  } cases[] = {
      {"", -2},
      {"1234567", -2},
      {std::string("\0\0\0\0\0\0\0", 7), -2},
      {kSignature, -2},
      {kSignature + "anything", -2},
      {"//MTFF//anything", -1},
      {"//mtff/x", -1},
      {"not a test document", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Probe(descriptor(), c.data), c.result) << c.data;
}

TEST_F(PluginTest, DocumentsWithoutABodyGiveAnEmptyLine) {
  struct Case {
    std::string data;
    int32_t result;
  } cases[] = {
      {"", 1},
      {"1234567", 1},
      {"//mtff/", 1},
      {"//mtfx//with a body", 1},
      {std::string(20, 'x'), 1},
      {kSignature, 0},
  };
  for (const Case& c : cases) {
    Conversion v = reader.Convert(c.data, 4);
    SCOPED_TRACE(c.data);
    EXPECT_EQ(v.result, c.result);
    ASSERT_TRUE(v.text_stored);
    EXPECT_EQ(v.length, 2);
    EXPECT_EQ(v.text, "\r\n");
    EXPECT_EQ(v.block_size, 5u);  // exact under Wine; Windows may round a block up
  }
  EXPECT_TRUE(reader.detect_calls.empty());
  EXPECT_TRUE(reader.recode_calls.empty());
  EXPECT_EQ(reader.text_code, -1);
}

TEST_F(PluginTest, NegativeLengthIsNotATestDocument) {
  std::string data = kSignature + "body";
  char* text = NULL;
  int32_t length = -5;
  EXPECT_EQ(
      descriptor().convert(reinterpret_cast<const uint8_t*>(data.data()), -1, &text, &length, 4, 0),
      1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length, 2);
  GlobalFree(text);
}

TEST_F(PluginTest, BodyIsMappedIntoOneBlockOfTheFinalSize) {
  struct Case {
    std::string body;
    uint32_t tab_width;
    std::string text;
    uint32_t block_size;
  } cases[] = {
      {"A\tB", 4, "A    B", 14},
      {"A\tB", 1, "A B", 11},
      {"A\tB", 0, "AB", 10},
      {std::string(1, '\0'), 4, " ", 9},
      {"\t", 0, "", 8},
      {std::string("\r\n\x80\xff\t\0", 6), 2, std::string("\r\n\x80\xff   ", 7), 15},
  };
  for (const Case& c : cases) {
    reader.recode_calls.clear();
    const std::string data = kSignature + c.body;
    const std::string copy = data;
    Conversion v = reader.Convert(data, c.tab_width);
    SCOPED_TRACE(testing::PrintToString(c.body) + " tab width " + std::to_string(c.tab_width));
    EXPECT_EQ(v.result, 0);
    EXPECT_EQ(v.length, static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.block_size, c.block_size);  // exact under Wine; Windows may round a block up
    ASSERT_EQ(reader.recode_calls.size(), 1u);
    EXPECT_EQ(reader.recode_calls[0].text, c.text);
    EXPECT_TRUE(reader.recode_calls[0].in_place);
    EXPECT_EQ(data, copy);  // the document's bytes are only read
  }
}

TEST_F(PluginTest, TextCodeIsDetectedOnlyWhileItIsUnknown) {
  reader.detected_code = 866;
  Conversion first = reader.Convert(kSignature + "abc", 4);
  ASSERT_EQ(first.result, 0);
  ASSERT_EQ(reader.detect_calls.size(), 1u);
  EXPECT_EQ(reader.detect_calls[0].text, "abc");
  EXPECT_EQ(reader.text_code, 866);
  ASSERT_EQ(reader.recode_calls.size(), 1u);
  EXPECT_EQ(reader.recode_calls[0].code, 866);

  reader.Convert(kSignature + "def", 4);
  EXPECT_EQ(reader.detect_calls.size(), 1u);
  ASSERT_EQ(reader.recode_calls.size(), 2u);
  EXPECT_EQ(reader.recode_calls[1].code, 866);

  // Detection that answers "unknown" leaves the next conversion to detect again.
  reader.text_code = -1;
  reader.detected_code = -1;
  reader.Convert(kSignature + "g", 4);
  reader.Convert(kSignature + "h", 4);
  EXPECT_EQ(reader.detect_calls.size(), 3u);
}

TEST_F(PluginTest, KnownTextCodeIsNeverDetected) {
  reader.text_code = 1252;
  reader.Convert(kSignature + "abc", 4);
  EXPECT_TRUE(reader.detect_calls.empty());
  ASSERT_EQ(reader.recode_calls.size(), 1u);
  EXPECT_EQ(reader.recode_calls[0].code, 1252);
}

TEST_F(PluginTest, RecodedLengthIsTheLengthGiven) {
  reader.recode_result = 2;
  Conversion v = reader.Convert(kSignature + "abcdef", 4);
  EXPECT_EQ(v.result, 0);
  EXPECT_EQ(v.length, 2);
  EXPECT_EQ(v.text, "ab");
  EXPECT_EQ(v.block_size, 14u);
}

// Refusals: nothing through out_text, 0 through out_length, no call of the reader's functions.
void ExpectRefused(StandInReader& reader, const std::string& data, uint32_t tab_width) {
  Conversion v = reader.Convert(data, tab_width);
  EXPECT_EQ(v.result, 2);
  EXPECT_EQ(v.length, 0);
  EXPECT_FALSE(v.text_stored);
  EXPECT_TRUE(reader.detect_calls.empty());
  EXPECT_TRUE(reader.recode_calls.empty());
  EXPECT_EQ(reader.text_code, -1);
}

TEST_F(PluginTest, FailedAllocationRefusesTheDocument) {
  // One tab of 0x7FFFFFFF spaces asks for 2 GiB, which a program that is not large-address-aware
  // cannot have.
  ExpectRefused(reader, kSignature + "\t", 0x7FFFFFFFu);

  // Whatever the document, when the reader's memory is gone: the text block, and the fallback
  // block of a document without a body or of another format.
  for (const std::string& data : {kSignature + "a body", kSignature, std::string("foreign")}) {
    SCOPED_TRACE(data);
    reader.allocations_until_failure = 0;
    ExpectRefused(reader, data, 4);
  }
  reader.allocations_until_failure = -1;
  EXPECT_EQ(reader.Convert(kSignature + "a body", 4).result, 0) << "memory is back";
}

TEST_F(PluginTest, SizeBeyond32BitsRefusesTheDocument) {
  // Two tabs of 0x80000001 spaces: 32-bit arithmetic would wrap the size to a 10-byte block.
  ExpectRefused(reader, kSignature + "\t\t", 0x80000001u);
  ExpectRefused(reader, kSignature + "\t\t\t\t", 0xFFFFFFFFu);
}

}  // namespace
