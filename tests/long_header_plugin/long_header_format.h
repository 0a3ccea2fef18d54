// The format of the long-header test plug-in, shared by its code and its tests. A document is a
// header of 78 bytes, a list of record lengths and the records:
//   bytes 0-59   a name and stamps, anything
//   bytes 60-67  the signature
//   bytes 68-75  anything
//   bytes 76-77  the number of records, big-endian
// then a 4-byte big-endian length for each record, then the records back to back, the last one
// ending at the document's end. The text is the records' bytes, one after the other.
#ifndef TESTS_LONG_HEADER_PLUGIN_LONG_HEADER_FORMAT_H
#define TESTS_LONG_HEADER_PLUGIN_LONG_HEADER_FORMAT_H

#include <stdint.h>

const uint32_t kLongHeaderSize = 78;
const uint32_t kLongHeaderSignatureAt = 60;
const char kLongHeaderSignature[] = "TXRECORD";
const uint32_t kLongHeaderSignatureLength = sizeof kLongHeaderSignature - 1;
const uint32_t kLongHeaderCountAt = 76;
const uint32_t kRecordLengthSize = 4;

#endif
