// The record format: a document of the shape real e-book formats have, for the derivation test. A
// database header with the format's type and creator in its middle, a list of records, a header
// record, and the text in records of its own, each compressed on its own with zlib. Every number
// is big-endian.
//
//   header, 78 bytes    a name (32 bytes), words this format does not read, at 60 the type and
//                       creator "RTXTrcf1", at 76 the count of records (16 bits), record 0 included
//   record list         8 bytes a record: where it begins (32 bits), its attributes and its id
//   record 0, 16 bytes  the compression (16 bits: 1 stored, 2 zlib), 2 bytes unused, the text's
//                       length (32 bits), the count of text records and the most text a record
//                       holds (16 bits each), 4 bytes unused
//   records 1..n        the text, `record size` bytes in each and the rest in the last; with zlib
//                       each is a complete zlib stream of its own
//
// A record ends where the next begins, the last at the document's end. The text is the records'
// bytes as they are, so the tab width does not matter: expanding tabs would need every record
// inflated before the text's length is known, which the header gives. Parsing keeps the text's
// length and the count of text records; the body starts at record 1.
#include <string.h>
#include <zlib.h>

#include "convert/format.h"

static const uint8_t kTypeCreator[8] = {'R', 'T', 'X', 'T', 'r', 'c', 'f', '1'};
static const uint32_t kTypeCreatorAt = 60;
static const uint32_t kCountAt = 76;
static const uint32_t kHeaderSize = 78;
static const uint32_t kEntrySize = 8;
static const uint32_t kFirstRecordSize = 16;
enum Compression { kStored = 1, kZlib = 2 };

static uint32_t Read16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
static uint32_t Read32(const uint8_t* p) { return Read16(p) << 16 | Read16(p + 2); }

// Where record `i` begins, and where it ends in a document of `records` records.
static uint32_t RecordStart(const uint8_t* data, uint32_t i) {
  return Read32(data + kHeaderSize + kEntrySize * i);
}
static uint32_t RecordEnd(const uint8_t* data, uint32_t length, uint32_t records, uint32_t i) {
  return i + 1 < records ? RecordStart(data, i + 1) : length;
}

// A document too short to hold the type and creator is claimed: its first bytes cannot tell.
bool ProbeClaims(const uint8_t* data, uint32_t length) {
  return length < kTypeCreatorAt + sizeof kTypeCreator ||
         memcmp(data + kTypeCreatorAt, kTypeCreator, sizeof kTypeCreator) == 0;
}

// The header, the record list and record 0 are checked here, once: every record begins inside
// the document, behind the list and behind the record before it; record 0 holds its 16 bytes, and
// its counts agree with the header's and with the text's length.
FormatAnswer ParseDocument(const uint8_t* data, uint32_t length, FormatDocument* document) {
  if (length < kTypeCreatorAt + sizeof kTypeCreator ||
      memcmp(data + kTypeCreatorAt, kTypeCreator, sizeof kTypeCreator) != 0) {
    return kFormatForeign;
  }
  if (length < kHeaderSize) return kFormatCorrupt;
  const uint32_t records = Read16(data + kCountAt);
  const uint32_t list_end = kHeaderSize + kEntrySize * records;
  if (records == 0 || list_end > length) return kFormatCorrupt;
  for (uint32_t i = 0; i < records; ++i) {
    const uint32_t start = RecordStart(data, i);
    if (start < list_end || start >= length || (i > 0 && start <= RecordStart(data, i - 1))) {
      return kFormatCorrupt;
    }
  }
  const uint32_t first = RecordStart(data, 0);
  if (RecordEnd(data, length, records, 0) - first < kFirstRecordSize) return kFormatCorrupt;
  const uint32_t compression = Read16(data + first);
  const uint32_t text_length = Read32(data + first + 4);
  const uint32_t text_records = Read16(data + first + 8);
  const uint32_t record_size = Read16(data + first + 10);
  if ((compression != kStored && compression != kZlib) || text_records != records - 1 ||
      record_size == 0 || (text_length + (record_size - 1ull)) / record_size != text_records) {
    return kFormatCorrupt;
  }
  const uint32_t body_start = records > 1 ? RecordStart(data, 1) : length;
  *document = FormatDocument{data, length, body_start, text_length, text_records, NULL};
  return kFormatDone;
}

void ReleaseDocument(FormatDocument*) {}

// The header's length, which parsing checked against the records: at most 65534 records of at
// most 65535 bytes, so it never passes 32 bits.
FormatAnswer ReferenceTextLength(FormatDocument* document, uint32_t, uint32_t* text_length) {
  *text_length = document->text_length;
  return kFormatDone;
}

// Each record is decoded straight into its place in `out`, and must give exactly the bytes that
// the header says are its: a stream that is damaged, gives more or less, or leaves bytes of its
// record unread is a damaged document. Parsing checked that the records' count is the one that
// the text's length needs, so the records together give the whole text.
FormatAnswer ReferenceMapText(const FormatDocument& document, uint32_t, uint8_t* out,
                              uint32_t text_length) {
  const uint8_t* data = document.data;
  const uint32_t records = document.pieces + 1;
  const uint8_t* first = data + RecordStart(data, 0);
  const uint32_t compression = Read16(first), record_size = Read16(first + 10);
  uint32_t written = 0;
  for (uint32_t i = 1; i < records; ++i) {
    const uint32_t start = RecordStart(data, i);
    const uint32_t size = RecordEnd(data, document.length, records, i) - start;
    const uint32_t left = text_length - written;
    const uint32_t expected = left < record_size ? left : record_size;
    if (compression == kStored) {
      if (size != expected) return kFormatCorrupt;
      memcpy(out + written, data + start, size);
    } else {
      uLongf inflated = expected;
      uLong read = size;
      if (uncompress2(out + written, &inflated, data + start, &read) != Z_OK ||
          inflated != expected || read != size) {
        return kFormatCorrupt;
      }
    }
    written += expected;
  }
  return kFormatDone;
}
