// The format's examples against the format's code: every way of applying the rule gives each
// example's text, agrees with the plain rule on documents of every kind and size, and the
// documents are recognised as the examples say. For any format, on bytes alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/format_examples.h"
#include "convert/text_rules.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint32_t Size(const std::string& s) { return static_cast<uint32_t>(s.size()); }

struct Mapped {
  bool fits;
  std::string text;
};

// The document's body mapped by `rule`, from a copy of exactly the body's size into a block of
// exactly the text's size, so that the sanitizers see a read past the one or a write past the
// other. Texts too large to write here only have their length.
Mapped Map(const TextRule& rule, const std::string& document, uint32_t tab_width) {
  const uint32_t body_start = BodyStart(document);
  const std::vector<uint8_t> body(document.begin() + body_start, document.end());
  const uint32_t body_length = Size(document) - body_start;
  uint32_t text_length = 0;
  if (!rule.text_length(body.data(), body_length, tab_width, &text_length)) return {false, ""};
  if (text_length > (64u << 20))
    return {true, std::string("length ") + std::to_string(text_length)};
  std::vector<uint8_t> out(text_length, '?');
  rule.map_text(body.data(), body_length, tab_width, out.data(), text_length);
  return {true, std::string(out.begin(), out.end())};
}

TEST(Format, ExamplesGiveTheirTexts) {
  ASSERT_FALSE(FormatExamples().empty());
  for (const FormatExample& e : FormatExamples()) {
    uint32_t body_start = 0;
    ASSERT_TRUE(FindBody(Bytes(e.document), Size(e.document), &body_start)) << e.name;
    EXPECT_LT(body_start, Size(e.document)) << e.name << ": the body is not empty";
    EXPECT_TRUE(ProbeClaims(Bytes(e.document), Size(e.document))) << e.name;
    for (const TextRule& rule : TextRulesHere()) {
      Mapped m = Map(rule, e.document, e.tab_width);
      EXPECT_TRUE(m.fits) << e.name << ", " << rule.name;
      EXPECT_EQ(m.text, e.text) << e.name << ", " << rule.name;
    }
  }
}

TEST(Format, DocumentsAreRecognisedAsTheExamplesSay) {
  uint32_t body_start = 0;
  const std::string empty = EmptyBodyDocument();
  ASSERT_TRUE(FindBody(Bytes(empty), Size(empty), &body_start));
  EXPECT_EQ(body_start, Size(empty)) << "the body is empty";
  for (const std::string& foreign : ForeignDocuments()) {
    EXPECT_FALSE(FindBody(Bytes(foreign), Size(foreign), &body_start)) << foreign;
  }
  for (const ProbeExample& e : ProbeExamples()) {
    EXPECT_EQ(ProbeClaims(Bytes(e.document), Size(e.document)), e.claimed) << e.name;
  }
}

// The sizes where the plain rule and the fast code may part: nothing, a byte, a few blocks of
// whatever the fast code reads at a time, and more than a lane of counts holds.
TEST(Format, EveryWayAgreesWithThePlainRule) {
  const uint32_t sizes[] = {0, 1, 15, 16, 17, 63, 64, 65, 300, 5000, 70000};
  for (const DocumentKind& kind : DocumentKinds()) {
    for (uint32_t size : sizes) {
      const std::string document = kind.make(size);
      ASSERT_EQ(Size(document) - BodyStart(document), size) << kind.name;
      const Mapped expected = Map(kPlainRule, document, kind.tab_width);
      for (const TextRule& rule : TextRulesHere()) {
        Mapped m = Map(rule, document, kind.tab_width);
        EXPECT_EQ(m.fits, expected.fits) << kind.name << ", " << size << ", " << rule.name;
        EXPECT_TRUE(m.text == expected.text) << kind.name << ", " << size << ", " << rule.name;
      }
    }
  }
  for (const FormatExample& e : OversizedExamples()) {
    const Mapped expected = Map(kPlainRule, e.document, e.tab_width);
    for (const TextRule& rule : TextRulesHere()) {
      Mapped m = Map(rule, e.document, e.tab_width);
      EXPECT_EQ(m.fits, expected.fits) << e.name << ", " << rule.name;
      EXPECT_EQ(m.text, expected.text) << e.name << ", " << rule.name;
    }
  }
}

// Every way of the fast code runs in the tests above whatever this processor would choose; one that
// this processor cannot run is named here rather than passed over in silence.
TEST(Format, EveryWayOfTheFastCodeRunsHere) {
  std::string missing;
  for (const TextRule& way : FastWays(false)) missing += std::string(" ") + way.name + ";";
  if (!missing.empty()) GTEST_SKIP() << "this processor does not run" << missing;
}

}  // namespace
