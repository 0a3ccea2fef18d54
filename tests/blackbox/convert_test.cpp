// The probe and the converter, through the descriptor's probe and convert slots.
#include <vector>

#include "profile.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tests/support/text_variants.h"

namespace {

const std::string kSignature = CONVERTER_SIGNATURE;
// One byte longer than the signature, and begins with a byte that no signature holds.
const std::string kForeign = "\x01" + kSignature;
// The signature's first bytes, one short of the whole.
const std::string kShort = kSignature.substr(0, kSignature.size() - 1);

int32_t Probe(PluginDescriptor& d, const std::string& data) {
  return d.probe(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()),
                 0);
}

TEST_F(PluginTest, ProbeClaimsTheSignatureAndShortDocuments) {
  struct Case {
    std::string data;
    int32_t result;
  };
  std::vector<Case> cases = {
      {"", kProbeClaimed},
      {kShort, kProbeClaimed},
      {std::string(kShort.size(), '\x01'), kProbeClaimed},
      {std::string(kShort.size(), '\0'), kProbeClaimed},
      {kSignature, kProbeClaimed},
      {kSignature + "anything", kProbeClaimed},
      {WithLastByteChanged(kSignature), kProbeDeclined},
      {WithLastByteChanged(kSignature) + "anything", kProbeDeclined},
      {kForeign, kProbeDeclined},
  };
  const std::string other_case = SwapLetterCase(kSignature);
  if (other_case != kSignature) cases.push_back({other_case + "anything", kProbeDeclined});
  for (const Case& c : cases) EXPECT_EQ(Probe(descriptor(), c.data), c.result) << c.data;
}

TEST_F(PluginTest, DocumentsWithoutABodyGiveAnEmptyLine) {
  struct Case {
    std::string data;
    int32_t result;
  } cases[] = {
      {"", kNotThisFormat},
      {kShort, kNotThisFormat},
      {WithLastByteChanged(kSignature) + "with a body", kNotThisFormat},
      {kForeign + "with a body", kNotThisFormat},
      {kSignature, kConverted},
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
      kNotThisFormat);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length, 2);
  GlobalFree(text);
}

// The block holds the text and as many bytes more as the signature has.
TEST_F(PluginTest, BodyIsMappedIntoOneBlockOfTheFinalSize) {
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
      {std::string("\r\n\x80\xff\t\0", 6), 2, std::string("\r\n\x80\xff   ", 7)},
  };
  for (const Case& c : cases) {
    reader.recode_calls.clear();
    const std::string data = kSignature + c.body;
    const std::string copy = data;
    Conversion v = reader.Convert(data, c.tab_width);
    SCOPED_TRACE(testing::PrintToString(c.body) + " tab width " + std::to_string(c.tab_width));
    EXPECT_EQ(v.result, kConverted);
    EXPECT_EQ(v.length, static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(v.text, c.text);
    // Exact under Wine; Windows may round a block up.
    EXPECT_EQ(v.block_size, c.text.size() + kSignature.size());
    ASSERT_EQ(reader.recode_calls.size(), 1u);
    EXPECT_EQ(reader.recode_calls[0].text, c.text);
    EXPECT_TRUE(reader.recode_calls[0].in_place);
    EXPECT_EQ(data, copy);  // the document's bytes are only read
  }
}

TEST_F(PluginTest, TextCodeIsDetectedOnlyWhileItIsUnknown) {
  reader.detected_code = 866;
  Conversion first = reader.Convert(kSignature + "abc", 4);
  ASSERT_EQ(first.result, kConverted);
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
  EXPECT_EQ(v.result, kConverted);
  EXPECT_EQ(v.length, 2);
  EXPECT_EQ(v.text, "ab");
  EXPECT_EQ(v.block_size, kSignature.size() + 6);
}

// Refusals: nothing through out_text, 0 through out_length, no call of the reader's functions.
void ExpectRefused(StandInReader& reader, const std::string& data, uint32_t tab_width) {
  Conversion v = reader.Convert(data, tab_width);
  EXPECT_EQ(v.result, kOutOfMemory);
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
  for (const std::string& data : {kSignature + "a body", kSignature, kForeign}) {
    SCOPED_TRACE(data);
    reader.allocations_until_failure = 0;
    ExpectRefused(reader, data, 4);
  }
  reader.allocations_until_failure = -1;
  EXPECT_EQ(reader.Convert(kSignature + "a body", 4).result, kConverted) << "memory is back";
}

TEST_F(PluginTest, SizeBeyond32BitsRefusesTheDocument) {
  // Two tabs of 0x80000001 spaces: 32-bit arithmetic would wrap the size to a block of 2 bytes
  // and the signature's.
  ExpectRefused(reader, kSignature + "\t\t", 0x80000001u);
  ExpectRefused(reader, kSignature + "\t\t\t\t", 0xFFFFFFFFu);
  // A text that fits in 32 bits whose block, longer by the signature, does not: wrapped, it would
  // be a byte short of the signature, or 1 byte with the width that makes it so.
  const uint32_t signature_length = static_cast<uint32_t>(kSignature.size());
  ExpectRefused(reader, kSignature + "\t", 0xFFFFFFFFu);
  if (signature_length >= 2)
    ExpectRefused(reader, kSignature + "\t", 0xFFFFFFFFu - (signature_length - 2));
}

}  // namespace
