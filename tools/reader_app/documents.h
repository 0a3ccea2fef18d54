// Documents as the stand-in reader opens them: read from a file, probed and converted by the
// plug-in, and described on one line for the status bar.
#ifndef TOOLS_READER_APP_DOCUMENTS_H
#define TOOLS_READER_APP_DOCUMENTS_H

#include <stdint.h>

#include <string>

#include "tools/reader/stand_in_reader.h"

// The reading positions as the interface defines them: the length that HostRecode gave for the
// last text with a body, and half of it. The reader learns them from its own HostRecode.
struct KnownPositions {
  uint32_t text_end = 0;
  uint32_t text_middle = 0;
};

// One conversion of a document, as the reader saw it.
struct ShownDocument {
  int32_t probe = 0;
  Conversion conversion = {};
  int32_t text_code = 0;     // the reader's text code after the conversion
  KnownPositions positions;  // after the conversion
};

// Reads the whole file, as the workbench reads a document; false, with a message naming the file
// and the system's reason or its size, when it cannot be read or is larger than the tools take.
bool ReadDocumentFile(const std::string& path, std::string* bytes, std::string* error);

// Probes and converts `bytes` with `tab_width`; the reader's HostRecode tells the new positions,
// and a conversion that does not call it keeps `positions` as they were.
ShownDocument ConvertDocument(StandInReader* reader, const std::string& bytes, uint32_t tab_width,
                              const KnownPositions& positions);

// "NAME: probe -2 (claimed), result 0 (converted), length 101, text code 1251, text_end 101,
// text_middle 50".
std::string DocumentStatus(const std::string& name, const ShownDocument& shown);

// The file name part of a path.
std::string FileNameOf(const std::string& path);

#endif
