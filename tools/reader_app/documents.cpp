// Reading, converting and describing a document.
#include "tools/reader_app/documents.h"

#include <new>

#include "base/guards.h"
#include "tools/reader_app/plugin_guard.h"

namespace {

// Takes a document from a path to a line of status text. ReadDocumentFile loads the bytes within a
// size limit, ConvertDocument passes them to the plug-in's probe and then its converter, and
// DocumentStatus puts the outcome into words. Both plug-in calls go through CallPlugin, and a call
// that fails ends the conversion early. The reader object is shared state: the plug-in's calls
// back to it are recorded there, and ConvertDocument clears those records before converting and
// reads them afterwards.
std::string SystemReason(DWORD code) {
  char text[512] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                 sizeof(text), NULL);
  std::string reason = text;
  // System messages usually end in a full stop and a line end, which would break up the one-line
  // message that the error number is added to.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return (reason.empty() ? "system error" : reason) + " (error " + std::to_string(code) + ")";
}

// An unknown code gets no words, so the status line shows the bare number.
const char* ProbeMeaning(int32_t probe) {
  switch (probe) {
    case kProbeClaimed:
      return " (claimed)";
    case kProbeDeclined:
      return " (declined)";
    default:
      return "";
  }
}

const char* ResultMeaning(int32_t result) {
  switch (result) {
    case kConverted:
      return " (converted)";
    case kNotThisFormat:
      return " (not this format)";
    case kOutOfMemory:
      return " (out of memory)";
    default:
      return "";
  }
}

}  // namespace

bool NamesDevice(const std::string& path) {
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  // The colon counts as a separator too, so C:con is seen as con.
  const size_t slash = path.find_last_of("\\/:");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Windows ignores an extension after a device name: C:\tmp\nul.txt is cut to nul.txt and then to
  // nul, which matches.
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const char* device : kDevices) {
    if (lstrcmpiA(base.c_str(), device) == 0) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9, in either case. Only the first three characters are compared
  // with the prefix, and the size test keeps names such as COM10 out.
  return base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
         (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, base.c_str(), 3, "COM", 3) ==
              CSTR_EQUAL ||
          CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, base.c_str(), 3, "LPT", 3) ==
              CSTR_EQUAL);
}

// Read in pieces up to the limit: a file may grow, and a pipe has no size to ask for.
bool ReadDocumentFile(const std::string& path, std::string* bytes, std::string* error) {
  if (NamesDevice(path)) {
    *error = "cannot read " + path + ": the name is a device's, not a document's";
    return false;
  }
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  if (file.get() == INVALID_HANDLE_VALUE) {
    *error = "cannot read " + path + ": " + SystemReason(GetLastError());
    return false;
  }
  const std::string too_big =
      " more than the " + std::to_string(kLargestDocument >> 20) + " MiB that the reader takes";
  LARGE_INTEGER size = {};
  // Refuses a large file before any of it is read. Where the size cannot be had, as for a pipe,
  // the limit inside the loop decides alone. A file of exactly the limit is accepted.
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > kLargestDocument) {
    *error = path + " has " + std::to_string(size.QuadPart) + " bytes," + too_big;
    return false;
  }
  std::string read;
  char buffer[65536];
  DWORD got = 0;
  BOOL ok = TRUE;
  // Ends on a failed read, which is reported below, or on a read of 0 bytes, which is the end of
  // the file.
  while (ok && (ok = ReadFile(file.get(), buffer, sizeof(buffer), &got, NULL)) && got > 0) {
    if (read.size() + got > kLargestDocument) {
      *error = path + " has" + too_big;
      return false;
    }
    read.append(buffer, got);
  }
  if (!ok) {
    *error = "cannot read " + path + ": " + SystemReason(GetLastError());
    return false;
  }
  // The caller's string changes only here, so a failure leaves it as it was.
  bytes->swap(read);
  return true;
}

namespace {

// unsigned long has 32 bits on Windows, so the text takes at most 11 characters with its
// terminator.
std::string Hex(const void* address) {
  char text[16];
  wsprintfA(text, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
  return text;
}

// Takes the text out of the block that the converter stored, and releases the block; or tells
// what is wrong with it. `unset` is what the block pointer held before the call.
void TakeText(char* block, const char* unset, ShownDocument* shown) {
  Conversion& c = shown->conversion;
  // A pointer that still holds the caller's marker was never written, which differs from a null
  // that the converter stored. Either is a finding only if the converter reported success; a
  // refusal needs no text.
  c.text_stored = block != unset;
  if (!c.text_stored || block == NULL) {
    if (c.result == kConverted) {
      shown->finding = c.text_stored ? "the text is a null pointer" : "no text was stored";
    }
    return;
  }
  if (!IsFreshFixedBlock(block)) {
    // Not the reader's to free: it may be a handle, static storage or a block freed already.
    shown->finding = "the text at " + Hex(block) +
                     " is no fresh GMEM_FIXED block of the plug-in's from this conversion";
    return;
  }
  // Taken only after the block has proved to be the plug-in's own; from here on it is released on
  // each way out, also when copying the text runs out of memory.
  GlobalBlockGuard release(block);
  c.block_size = static_cast<uint32_t>(GlobalSize(block));
  uint32_t length = c.length < 0 ? 0 : static_cast<uint32_t>(c.length);
  // A bad length is reported, but what can be shown still is: -5 gives an empty text, and 30 in a
  // block of 24 bytes gives the first 24.
  if (c.length < 0 || length > c.block_size) {
    shown->finding = "the length " + std::to_string(c.length) + " does not fit its block of " +
                     std::to_string(c.block_size) + " bytes";
    if (length > c.block_size) length = c.block_size;
  }
  try {
    c.text.assign(block, length);
  } catch (const std::bad_alloc&) {
    shown->finding =
        "the text of " + std::to_string(length) + " bytes is more than the reader can hold";
  }
}

}  // namespace

ShownDocument ConvertDocument(HWND window, StandInReader* reader, const std::string& bytes,
                              uint32_t tab_width, const KnownPositions& positions) {
  ShownDocument shown;
  shown.positions = positions;
  PluginDescriptor& d = *reader->descriptor();
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  // The probe's answer is only recorded; the converter runs even on a document that the probe
  // declined.
  if (!CallPlugin(
          window, "probe", [&] { shown.probe = d.probe(data, size, 0); }, &shown.failure)) {
    return shown;
  }
  // Cleared after the probe, so that what is read below stems from the converter alone.
  reader->detect_calls.clear();
  reader->recode_calls.clear();
  Conversion& c = shown.conversion;
  // The address of a live local object cannot be that of an allocated block, so it marks a pointer
  // that the converter has not touched. Null would not do, as the converter may store it.
  char* const unset = reinterpret_cast<char*>(&shown);  // no block lies there
  char* block = unset;
  // Has to come after the probe and right before the converter, so that only blocks from this
  // conversion count as fresh in TakeText.
  ForgetPluginBlocks();
  if (!CallPlugin(
          window, "convert",
          [&] {
            c.result = d.convert(data, static_cast<int32_t>(size), &block, &c.length, tab_width, 0);
          },
          &shown.failure)) {
    return shown;
  }
  TakeText(block, unset, &shown);
  shown.text_code = reader->text_code;
  // If the converter recoded more than once, the last call decides. Half is rounded down: an end
  // of 101 gives a middle of 50.
  if (!reader->recode_calls.empty()) {
    // The stand-in's HostRecode answers the length it was given.
    shown.positions.text_end = static_cast<uint32_t>(reader->recode_calls.back().text.size());
    shown.positions.text_middle = shown.positions.text_end >> 1;
  }
  return shown;
}

// A finding is added after a colon only when there is one; shown.failure is not part of the line.
std::string DocumentStatus(const std::string& name, const ShownDocument& shown) {
  return name + ": probe " + std::to_string(shown.probe) + ProbeMeaning(shown.probe) + ", result " +
         std::to_string(shown.conversion.result) + ResultMeaning(shown.conversion.result) +
         ", length " + std::to_string(shown.conversion.length) + ", text code " +
         std::to_string(shown.text_code) + ", text_end " +
         std::to_string(shown.positions.text_end) + ", text_middle " +
         std::to_string(shown.positions.text_middle) +
         (shown.finding.empty() ? "" : ": " + shown.finding);
}

// Unlike NamesDevice, this does not split at a colon, so C:doc.mtff comes back whole; a path that
// ends in a slash gives an empty name.
std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
