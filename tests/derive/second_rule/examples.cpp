// The second format's examples.
#include "convert/format_examples.h"
#include "profile.h"

// Builds sample documents for the second format and pairs them with the text or probe answer the
// rule must give. Two helpers widen text into units and put the signature in front, and the lists
// below are made from these.
static const char kSignature[] = CONVERTER_SIGNATURE;

// The text as 16-bit units, each byte with a zero byte behind it.
static std::string Units(const std::string& text) {
  std::string units;
  // The zero is appended as a char, since a "\0" literal would add nothing.
  for (char c : text) units += std::string(1, c) + '\0';
  return units;
}

static std::string Document(const std::string& body) { return kSignature + body; }

// Explicit lengths keep the NULs inside literals, and "A\x04" stands apart because the B would
// otherwise be read as another hex digit.
std::vector<FormatExample> FormatExamples() {
  return {
      {"two lines", Document(Units("Hi\r\nline two")), 4, "Hi\r\nline two"},
      {"a NUL kept", Document(Units(std::string("a\0b", 3))), 4, std::string("a\0b", 3)},
      {"the high byte dropped",
       Document("A\x04"
                "B\x7f"),
       0, "AB"},
      {"a last odd byte dropped", Document(std::string("A\0B", 3)), 8, "A"},
      {"a text of no bytes", Document("Z"), 4, ""},
  };
}

FormatExample DocumentOfText(const std::string& text) {
  return {"a document of a given text", Document(Units(text)), 4, text};
}

// The signature one byte late, cut one byte short, and missing.
std::vector<std::string> ForeignDocuments() {
  const std::string signature = kSignature;
  return {"\x01" + signature + Units("text"), signature.substr(0, signature.size() - 1), ""};
}

std::string EmptyBodyDocument() { return kSignature; }

// Empty because the rule's parser answers only done or foreign.
std::vector<std::string> CorruptDocuments() { return {}; }

std::vector<FormatExample> OversizedExamples() { return {}; }

std::vector<ProbeExample> ProbeExamples() {
  const std::string signature = kSignature;
  return {{"the signature and a body", signature + Units("x"), true},
          {"the signature alone", signature, true},
          {"too short for the signature", signature.substr(0, 1), false},
          {"no bytes", "", false}};
}

std::vector<DocumentKind> DocumentKinds() {
  return {{"lines of letters as 16-bit units", 4, [](uint32_t size) {
             std::string body(size, '\0');
             // Only even offsets are written, so high bytes stay zero; a newline at 0, 160, 320
             // makes lines of 79 letters.
             for (uint32_t i = 0; i < size; i += 2) body[i] = i % 160 == 0 ? '\n' : 'a' + i % 26;
             return Document(body);
           }}};
}
