// The probe and the converter, through the descriptor's probe and convert slots.
#include <vector>

#include "convert/format_examples.h"
#include "tests/blackbox/plugin_fixture.h"

namespace {

int32_t Probe(PluginDescriptor& d, const std::string& data) {
  return d.probe(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()),
                 0);
}

// The document that serves where any of the format will do, and its text.
const FormatExample& AnyExample() {
  static const FormatExample example = FormatExamples().front();
  return example;
}

TEST_F(PluginTest, ProbeAnswersAsTheFormatSays) {
  for (const ProbeExample& e : ProbeExamples()) {
    EXPECT_EQ(Probe(descriptor(), e.document), e.claimed ? kProbeClaimed : kProbeDeclined)
        << e.name;
  }
  for (const FormatExample& e : FormatExamples()) {
    EXPECT_EQ(Probe(descriptor(), e.document), kProbeClaimed) << e.name;
  }
}

TEST_F(PluginTest, DocumentsWithoutATextGiveAnEmptyLine) {
  struct Case {
    std::string data;
    int32_t result;
  };
  std::vector<Case> cases = {{EmptyBodyDocument(), kConverted}};
  for (const std::string& foreign : ForeignDocuments()) cases.push_back({foreign, kNotThisFormat});
  // A damaged document is refused as a foreign one is: the reader has no other answer for it.
  for (const std::string& corrupt : CorruptDocuments()) cases.push_back({corrupt, kNotThisFormat});
  for (const Case& c : cases) {
    Conversion v = reader.Convert(c.data, 4);
    SCOPED_TRACE(testing::PrintToString(c.data));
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

TEST_F(PluginTest, NegativeLengthIsNotADocumentOfTheFormat) {
  const std::string& data = AnyExample().document;
  char* text = NULL;
  int32_t length = -5;
  EXPECT_EQ(
      descriptor().convert(reinterpret_cast<const uint8_t*>(data.data()), -1, &text, &length, 4, 0),
      kNotThisFormat);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(length, 2);
  GlobalFree(text);
}

// The block holds the text and as many bytes more as the body starts from the document's start.
TEST_F(PluginTest, BodyIsMappedIntoOneBlockOfTheFinalSize) {
  for (const FormatExample& e : FormatExamples()) {
    reader.recode_calls.clear();
    const std::string copy = e.document;
    Conversion v = reader.Convert(e.document, e.tab_width);
    SCOPED_TRACE(e.name + ", tab width " + std::to_string(e.tab_width));
    EXPECT_EQ(v.result, kConverted);
    EXPECT_EQ(v.length, static_cast<int32_t>(e.text.size()));
    EXPECT_EQ(v.text, e.text);
    // Exact under Wine; Windows may round a block up.
    EXPECT_EQ(v.block_size, e.text.size() + BodyStart(e.document));
    ASSERT_EQ(reader.recode_calls.size(), 1u);
    EXPECT_EQ(reader.recode_calls[0].text, e.text);
    EXPECT_TRUE(reader.recode_calls[0].in_place);
    EXPECT_EQ(e.document, copy);  // the document's bytes are only read
  }
}

TEST_F(PluginTest, TextCodeIsDetectedOnlyWhileItIsUnknown) {
  const FormatExample& e = AnyExample();
  reader.detected_code = 866;
  Conversion first = reader.Convert(e.document, e.tab_width);
  ASSERT_EQ(first.result, kConverted);
  ASSERT_EQ(reader.detect_calls.size(), 1u);
  EXPECT_EQ(reader.detect_calls[0].text, e.text);
  EXPECT_EQ(reader.text_code, 866);
  ASSERT_EQ(reader.recode_calls.size(), 1u);
  EXPECT_EQ(reader.recode_calls[0].code, 866);

  reader.Convert(e.document, e.tab_width);
  EXPECT_EQ(reader.detect_calls.size(), 1u);
  ASSERT_EQ(reader.recode_calls.size(), 2u);
  EXPECT_EQ(reader.recode_calls[1].code, 866);

  // Detection that answers "unknown" leaves the next conversion to detect again.
  reader.text_code = -1;
  reader.detected_code = -1;
  reader.Convert(e.document, e.tab_width);
  reader.Convert(e.document, e.tab_width);
  EXPECT_EQ(reader.detect_calls.size(), 3u);
}

TEST_F(PluginTest, KnownTextCodeIsNeverDetected) {
  reader.text_code = 1252;
  reader.Convert(AnyExample().document, AnyExample().tab_width);
  EXPECT_TRUE(reader.detect_calls.empty());
  ASSERT_EQ(reader.recode_calls.size(), 1u);
  EXPECT_EQ(reader.recode_calls[0].code, 1252);
}

TEST_F(PluginTest, RecodedLengthIsTheLengthGiven) {
  const FormatExample& e = AnyExample();
  ASSERT_GE(e.text.size(), 2u);
  reader.recode_result = 2;
  Conversion v = reader.Convert(e.document, e.tab_width);
  EXPECT_EQ(v.result, kConverted);
  EXPECT_EQ(v.length, 2);
  EXPECT_EQ(v.text, e.text.substr(0, 2));
  EXPECT_EQ(v.block_size, e.text.size() + BodyStart(e.document));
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
  // Whatever the document, when the reader's memory is gone: the text block, and the fallback
  // block of a document without a body or of another format.
  for (const std::string& data :
       {AnyExample().document, EmptyBodyDocument(), ForeignDocuments().front()}) {
    SCOPED_TRACE(testing::PrintToString(data));
    reader.allocations_until_failure = 0;
    ExpectRefused(reader, data, AnyExample().tab_width);
  }
  reader.allocations_until_failure = -1;
  EXPECT_EQ(reader.Convert(AnyExample().document, AnyExample().tab_width).result, kConverted)
      << "memory is back";
}

// Texts, or their blocks, too large for the reader: wrapped in 32 bits, the size would be small.
TEST_F(PluginTest, OversizedTextsRefuseTheDocument) {
  for (const FormatExample& e : OversizedExamples()) {
    SCOPED_TRACE(e.name);
    ExpectRefused(reader, e.document, e.tab_width);
  }
}

}  // namespace
