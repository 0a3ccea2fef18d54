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
  FormatAnswer answer;
  std::string text;
};

// The document converted by `rule`, from a copy of exactly the document's size into a block of
// exactly the text's size, so that the sanitizers see a read past the one or a write past the
// other. Texts too large to write here only have their length.
Mapped Map(const TextRule& rule, const std::string& document, uint32_t tab_width) {
  const std::vector<uint8_t> bytes(document.begin(), document.end());
  FormatDocument parsed;
  Mapped m = {ParseDocument(bytes.data(), Size(document), &parsed), ""};
  if (m.answer != kFormatDone) return m;
  uint32_t text_length = 0;
  m.answer = rule.text_length(&parsed, tab_width, &text_length);
  if (m.answer == kFormatDone && text_length > (64u << 20)) {
    m.text = "length " + std::to_string(text_length);
  } else if (m.answer == kFormatDone) {
    std::vector<uint8_t> out(text_length, '?');
    m.answer = rule.map_text(parsed, tab_width, out.data(), text_length);
    if (m.answer == kFormatDone) m.text.assign(out.begin(), out.end());
  }
  ReleaseDocument(&parsed);
  return m;
}

// Where the fast code gives another text than the plain rule, the fault is in the fast code, or
// the rule changed and the fast code did not follow.
const char kFastCodeAdvice[] =
    "format/fast_rule.cpp disagrees with the plain rule of format/rule.cpp: mend it, or remove it "
    "(the converter then uses the plain rule)";

std::string Advice(const TextRule& rule) {
  return rule.map_text == kPlainRule.map_text ? "" : kFastCodeAdvice;
}

TEST(Format, ExamplesGiveTheirTexts) {
  ASSERT_FALSE(FormatExamples().empty());
  for (const FormatExample& e : FormatExamples()) {
    EXPECT_LT(BodyStart(e.document), Size(e.document)) << e.name << ": the body is not empty";
    EXPECT_TRUE(ProbeClaims(Bytes(e.document), Size(e.document))) << e.name;
    for (const TextRule& rule : TextRulesHere()) {
      Mapped m = Map(rule, e.document, e.tab_width);
      EXPECT_EQ(m.answer, kFormatDone) << e.name << ", " << rule.name;
      EXPECT_EQ(m.text, e.text) << e.name << ", " << rule.name << "\n" << Advice(rule);
    }
  }
}

TEST(Format, DocumentOfTextGivesThatText) {
  for (const std::string& text :
       {std::string("a"), std::string("Two lines\r\nof text."), std::string(5000, 'x')}) {
    const FormatExample e = DocumentOfText(text);
    for (const TextRule& rule : TextRulesHere()) {
      Mapped m = Map(rule, e.document, e.tab_width);
      EXPECT_EQ(m.answer, kFormatDone) << text.size() << ", " << rule.name;
      EXPECT_TRUE(m.text == text) << text.size() << ", " << rule.name << "\n" << Advice(rule);
    }
  }
}

TEST(Format, DocumentsAreRecognisedAsTheExamplesSay) {
  FormatDocument parsed;
  const std::string empty = EmptyBodyDocument();
  ASSERT_EQ(ParseDocument(Bytes(empty), Size(empty), &parsed), kFormatDone);
  EXPECT_EQ(parsed.body_start, Size(empty)) << "the body is empty";
  ReleaseDocument(&parsed);
  for (const std::string& foreign : ForeignDocuments()) {
    EXPECT_EQ(ParseDocument(Bytes(foreign), Size(foreign), &parsed), kFormatForeign) << foreign;
  }
  for (const ProbeExample& e : ProbeExamples()) {
    EXPECT_EQ(ProbeClaims(Bytes(e.document), Size(e.document)), e.claimed) << e.name;
  }
}

// A damaged document is refused by every way, whichever step finds the damage.
TEST(Format, CorruptDocumentsAreRefusedAsCorrupt) {
  for (const std::string& corrupt : CorruptDocuments()) {
    for (const TextRule& rule : TextRulesHere()) {
      EXPECT_EQ(Map(rule, corrupt, 4).answer, kFormatCorrupt) << rule.name << ": " << corrupt;
    }
  }
}

// The sizes where the plain rule and the fast code may part: nothing, a byte, a few blocks of
// whatever the fast code reads at a time, and more than a lane of counts holds.
TEST(Format, EveryWayAgreesWithThePlainRule) {
  const uint32_t sizes[] = {0, 1, 15, 16, 17, 63, 64, 65, 300, 5000, 70000};
  for (const DocumentKind& kind : DocumentKinds()) {
    for (uint32_t size : sizes) {
      const std::string document = kind.make(size);
      const Mapped expected = Map(kPlainRule, document, kind.tab_width);
      EXPECT_EQ(expected.answer, kFormatDone) << kind.name << ", " << size;
      for (const TextRule& rule : TextRulesHere()) {
        Mapped m = Map(rule, document, kind.tab_width);
        EXPECT_EQ(m.answer, expected.answer) << kind.name << ", " << size << ", " << rule.name;
        EXPECT_TRUE(m.text == expected.text)
            << kind.name << ", " << size << ", " << rule.name << "\n"
            << Advice(rule);
      }
    }
  }
  // Too large for the reader: past 32 bits already in the text, or only in the block.
  for (const FormatExample& e : OversizedExamples()) {
    const Mapped expected = Map(kPlainRule, e.document, e.tab_width);
    for (const TextRule& rule : TextRulesHere()) {
      Mapped m = Map(rule, e.document, e.tab_width);
      EXPECT_EQ(m.answer, expected.answer) << e.name << ", " << rule.name;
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
