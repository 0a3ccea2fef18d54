// The test format's examples, for the generic tests, the benchmark and the fuzz seeds.
#include "base/text_variants.h"
#include "convert/format_examples.h"
#include "profile.h"

// A character array, not a string object: other files build their constants from the examples
// before this file's objects may exist.
static const char kSignature[] = CONVERTER_SIGNATURE;

static std::string Document(const std::string& body) { return kSignature + body; }
static std::string Signature() { return kSignature; }

std::vector<FormatExample> FormatExamples() {
  return {
      {"two lines with a tab", Document("A\tB\r\nline two"), 4, "A    B\r\nline two"},
      {"a tab of one space", Document("A\tB"), 1, "A B"},
      {"a tab dropped", Document("A\tB"), 0, "AB"},
      {"a NUL", Document(std::string(1, '\0')), 4, " "},
      {"a text of no bytes", Document("\t"), 0, ""},
      {"line ends and high bytes kept", Document(std::string("\r\n\x80\xff\t\0", 6)), 2,
       std::string("\r\n\x80\xff   ", 7)},
  };
}

// The body is the text itself, where the text has no tab and no NUL.
FormatExample DocumentOfText(const std::string& text) {
  return {"a document of a given text", Document(text), 4, text};
}

// The signature's last byte changed, the signature behind another byte, and documents too short
// to hold it.
std::vector<std::string> ForeignDocuments() {
  const std::string changed = WithLastByteChanged(Signature());
  return {"\x01" + Signature() + "with a body", changed + "with a body",
          Signature().substr(0, Signature().size() - 1), ""};
}

std::string EmptyBodyDocument() { return Signature(); }

// Every body is good.
std::vector<std::string> CorruptDocuments() { return {}; }

// Tabs wide enough for texts of 2 GiB, which a 32-bit program that is not large-address-aware
// cannot have, and beyond 32 bits; and a text that fits in 32 bits whose block, longer by the
// signature, does not (wrapped, it would be a byte short of the signature, or of 1 byte).
std::vector<FormatExample> OversizedExamples() {
  const uint32_t n = static_cast<uint32_t>(Signature().size());
  std::vector<FormatExample> examples = {
      {"a tab of 2 GiB", Document("\t"), 0x7FFFFFFFu, ""},
      {"two tabs beyond 32 bits", Document("\t\t"), 0x80000001u, ""},
      {"four of the widest tabs", Document("\t\t\t\t"), 0xFFFFFFFFu, ""},
      {"a block beyond 32 bits", Document("\t"), 0xFFFFFFFFu, ""},
  };
  if (n >= 2)
    examples.push_back({"a block of 1 byte, wrapped", Document("\t"), 0xFFFFFFFFu - (n - 2), ""});
  return examples;
}

// A document too short to hold the signature is claimed, though the converter declines it.
std::vector<ProbeExample> ProbeExamples() {
  const std::string shorter = Signature().substr(0, Signature().size() - 1);
  const std::string changed = WithLastByteChanged(Signature());
  std::vector<ProbeExample> examples = {
      {"no bytes", "", true},
      {"one byte short of the signature", shorter, true},
      {"as short, of other bytes", std::string(shorter.size(), '\x01'), true},
      {"as short, of NULs", std::string(shorter.size(), '\0'), true},
      {"the signature alone", Signature(), true},
      {"the signature and a body", Signature() + "anything", true},
      {"the last byte changed", changed, false},
      {"the last byte changed, and a body", changed + "anything", false},
      {"the signature behind another byte", "\x01" + Signature(), false},
  };
  const std::string other_case = SwapLetterCase(Signature());
  if (other_case != Signature())
    examples.push_back({"the signature in the other letter case", other_case + "anything", false});
  return examples;
}

// A fixed pseudo-random sequence, so that every run sees the same documents.
namespace {
struct Random {
  uint32_t state = 12345;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
  uint32_t Between(uint32_t low, uint32_t high) { return low + Next() % (high - low + 1); }
};

// Lines of letters, then `value` put at gaps drawn from [gap_min, gap_max] (none when gap_max is 0)
// and a NUL at gaps drawn from [nul_min, nul_max].
std::string Body(uint32_t size, uint32_t gap_min, uint32_t gap_max, uint32_t nul_min,
                 uint32_t nul_max) {
  std::string body(size, ' ');
  Random random;
  for (uint32_t i = 0; i < size; ++i) {
    uint32_t r = random.Next();
    body[i] = r % 80 == 0 ? '\n' : static_cast<char>('a' + r % 26);
  }
  if (gap_max != 0) {
    for (uint32_t i = random.Between(0, gap_max); i < size; i += random.Between(gap_min, gap_max)) {
      body[i] = '\t';
    }
  }
  for (uint32_t i = random.Between(0, nul_max); i < size; i += random.Between(nul_min, nul_max)) {
    body[i] = '\0';
  }
  return body;
}
}  // namespace

// The body is about as long as the text: each kind's body is `size` bytes.
std::vector<DocumentKind> DocumentKinds() {
  return {
      {"plain text, no tabs, a NUL every MiB", 4,
       [](uint32_t size) { return Document(Body(size, 0, 0, 1u << 20, 1u << 20)); }},
      {"a tab every 32 to 96 bytes, a NUL every 2 to 6 KiB", 4,
       [](uint32_t size) { return Document(Body(size, 32, 96, 2048, 6144)); }},
      {"a tab every 64 bytes, a NUL every 4 KiB", 4,
       [](uint32_t size) { return Document(Body(size, 64, 64, 4096, 4096)); }},
      {"a tab every 4 to 12 bytes, tab width 8, a NUL every 0.5 to 1 KiB", 8,
       [](uint32_t size) { return Document(Body(size, 4, 12, 512, 1024)); }},
  };
}
