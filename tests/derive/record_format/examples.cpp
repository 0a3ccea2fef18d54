// The record format's examples: documents written here with zlib's compress2, for the generic
// tests, the benchmark and the fuzz seeds.
#include <zlib.h>

#include "convert/format_examples.h"

namespace {

enum Compression { kStored = 1, kZlib = 2 };
const uint32_t kRecordSize = 4096;

std::string Be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// A document of `records`, record 0 first: the header with the type and creator at 60 and the
// count at 76, the record list (each entry the record's start, attributes 0 and its number as its
// id), the records.
std::string Records(const std::vector<std::string>& records) {
  std::string header = "A document of records";
  header.resize(60, '\0');
  header += "RTXTrcf1" + std::string(8, '\0') + Be16(static_cast<uint32_t>(records.size()));
  std::string list, bodies;
  uint32_t start = static_cast<uint32_t>(header.size() + 8 * records.size());
  for (uint32_t i = 0; i < records.size(); ++i) {
    list += Be32(start + static_cast<uint32_t>(bodies.size())) + Be32(i);
    bodies += records[i];
  }
  return header + list + bodies;
}

std::string FirstRecord(uint32_t compression, uint32_t text_length, uint32_t text_records,
                        uint32_t record_size) {
  return Be16(compression) + Be16(0) + Be32(text_length) + Be16(text_records) + Be16(record_size) +
         Be32(0);
}

std::string Zlib(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string stream(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&stream[0]), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
            Z_DEFAULT_COMPRESSION);
  stream.resize(size);
  return stream;
}

// Record 0 and the text in records of `record_size` bytes, each compressed on its own or stored.
std::vector<std::string> TextRecords(const std::string& text, uint32_t record_size = kRecordSize,
                                     uint32_t compression = kZlib) {
  std::vector<std::string> records(1);
  for (size_t at = 0; at < text.size(); at += record_size) {
    const std::string piece = text.substr(at, record_size);
    records.push_back(compression == kZlib ? Zlib(piece) : piece);
  }
  records[0] = FirstRecord(compression, static_cast<uint32_t>(text.size()),
                           static_cast<uint32_t>(records.size() - 1), record_size);
  return records;
}

std::string Document(const std::string& text, uint32_t record_size = kRecordSize,
                     uint32_t compression = kZlib) {
  return Records(TextRecords(text, record_size, compression));
}

std::string Lines(uint32_t count) {
  std::string text;
  for (uint32_t i = 1; i <= count; ++i) {
    text += "Line " + std::to_string(i) + " of a text kept in records.\r\n";
  }
  return text;
}

// The document with the start of record `i` in its list set to `start`.
std::string WithStart(std::string document, uint32_t i, uint32_t start) {
  return document.replace(78 + 8 * i, 4, Be32(start));
}

std::string Flipped(std::string document, size_t at) {
  document[at] = static_cast<char>(document[at] ^ 0x10);
  return document;
}

}  // namespace

std::vector<FormatExample> FormatExamples() {
  const std::string odd_bytes("\0\t\x80\xff\r\n", 6);
  return {
      {"lines in three records", Document(Lines(300)), 4, Lines(300)},
      {"one record", Document("A short text.\r\n"), 4, "A short text.\r\n"},
      {"two full records", Document(std::string(2 * kRecordSize, 'x')), 4,
       std::string(2 * kRecordSize, 'x')},
      {"records of one byte", Document("abc", 1), 4, "abc"},
      {"stored records, a tab kept", Document("A\tB\r\nC", 3, kStored), 8, "A\tB\r\nC"},
      {"NULs, tabs and high bytes kept", Document(odd_bytes + odd_bytes), 0, odd_bytes + odd_bytes},
  };
}

FormatExample DocumentOfText(const std::string& text) {
  return {"a document of a given text", Document(text), 4, text};
}

// Another type and creator, the format's at the start instead of at 60, plain text, and
// documents too short to hold the type and creator.
std::vector<std::string> ForeignDocuments() {
  const std::string other = Flipped(Document("text"), 67);
  return {other, "RTXTrcf1" + other.substr(8), std::string(200, 'p'),
          Document("text").substr(0, 67), ""};
}

std::string EmptyBodyDocument() { return Document(""); }

// Damaged documents, each from a document of two text records (record 0 begins at 102, record
// 1 at 118) or of stored records.
std::vector<std::string> CorruptDocuments() {
  const std::string text = Lines(150);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const std::string two = Document(text);
  const std::string stored = Document("abcdef", 4, kStored);
  auto with_first = [&text](const std::string& first) {
    std::vector<std::string> records = TextRecords(text);
    records[0] = first;
    return Records(records);
  };
  return {
      two.substr(0, 70),                                               // the header cut short
      Records({}),                                                     // no record 0
      two.substr(0, 78 + 4),                                           // the record list cut short
      WithStart(two, 2, static_cast<uint32_t>(two.size())),            // a record past the end
      WithStart(two, 1, 101),                                          // a record inside the list
      WithStart(two, 2, 118),                                          // two records at one place
      Records({FirstRecord(kZlib, 0, 0, kRecordSize).substr(0, 12)}),  // record 0 too short
      Records({FirstRecord(kZlib, 0, 0, 0)}),                          // a record size of 0
      with_first(FirstRecord(3, length, 2, kRecordSize)),              // compression 3
      with_first(FirstRecord(kZlib, 2 * kRecordSize + 1, 2, kRecordSize)),  // a count too small
      with_first(FirstRecord(kZlib, length - 5, 2, kRecordSize)),  // a length that says less
      with_first(FirstRecord(kZlib, length + 5, 2, kRecordSize)),  // a length that says more
      two.substr(0, two.size() - 5),                               // the last record cut short
      Flipped(two, 118 + 40),                                      // a bad zlib stream
      two + "xy",                                                  // bytes behind the last stream
      stored.substr(0, stored.size() - 1),                         // a stored record a byte short
  };
}

std::vector<FormatExample> OversizedExamples() { return {}; }

std::vector<ProbeExample> ProbeExamples() {
  const std::string document = Document("text");
  return {
      {"no bytes", "", true},
      {"a byte short of the type and creator", std::string(67, '\x01'), true},
      {"a header cut behind the type and creator", document.substr(0, 68), true},
      {"as long, of other bytes", std::string(68, '\x01'), false},
      {"a header alone", document.substr(0, 78), true},
      {"a document", document, true},
      {"another creator", Flipped(document, 67), false},
      {"another type", Flipped(document, 60), false},
      {"the type and creator at the start", "RTXTrcf1" + Flipped(document, 67).substr(8), false},
      {"a header of NULs", std::string(78, '\0'), false},
  };
}

// A fixed pseudo-random sequence of letters in lines of about 80, so that every run sees the same
// documents and zlib finds as much to do in each record.
static std::string Letters(uint32_t size) {
  std::string text(size, ' ');
  uint32_t state = 12345;
  for (uint32_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    const uint32_t r = state >> 8;
    text[i] = r % 80 == 0 ? '\n' : static_cast<char>('a' + r % 26);
  }
  return text;
}

std::vector<DocumentKind> DocumentKinds() {
  return {
      {"letters, zlib records of 4 KiB", 4, [](uint32_t size) { return Document(Letters(size)); }},
      {"letters, stored records of 4 KiB", 4,
       [](uint32_t size) { return Document(Letters(size), kRecordSize, kStored); }},
      {"numbered lines, zlib records of 4 KiB", 4,
       [](uint32_t size) { return Document(Lines(size / 35 + 1).substr(0, size)); }},
  };
}
