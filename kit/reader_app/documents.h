// Documents as the stand-in reader opens them: read from a file, probed and converted by the
// plug-in, and described on one line for the status bar.
#ifndef KIT_READER_APP_DOCUMENTS_H
#define KIT_READER_APP_DOCUMENTS_H

#include <stdint.h>

#include <string>

#include "kit/reader/stand_in_reader.h"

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
  std::string finding;       // what is wrong with the text the plug-in handed over, if anything
  std::string failure;       // how the plug-in failed in its probe or its converter, if it did
};

// The most a document may have: the reader holds it, the plug-in's text, its copy and the view's
// at once in the 2 GiB of a 32-bit process.
const uint32_t kLargestShownDocument = 64u << 20;

// Reads the whole file; false, with a message naming the file and the reason, when it cannot be
// read, names a device, or has more than kLargestShownDocument bytes.
bool ReadDocumentFile(const std::string& path, std::string* bytes, std::string* error);

// Probes and converts `bytes` with `tab_width`, each a guarded call (`window` is the reader's);
// the reader's HostRecode tells the new positions, and a conversion that does not call it keeps
// `positions` as they were. The text is taken only from a fresh fixed block of the plug-in's, at
// most as long as the block: anything else is a finding, and the text stays empty.
ShownDocument ConvertDocument(HWND window, StandInReader* reader, const std::string& bytes,
                              uint32_t tab_width, const KnownPositions& positions);

// "NAME: probe -2 (claimed), result 0 (converted), length 101, text code 1251, text_end 101,
// text_middle 50".
std::string DocumentStatus(const std::string& name, const ShownDocument& shown);

// The file name part of a path.
std::string FileNameOf(const std::string& path);

#endif
