// Reading, converting and describing a document.
#include "kit/reader_app/documents.h"

#include <new>

#include "kit/contract/guards.h"
#include "kit/reader/plugin_memory.h"
#include "kit/reader_app/plugin_guard.h"
#include "kit/shared/files.h"
#include "kit/shared/plugin_calls.h"

// A name that Windows reads as a device's is refused before anything opens it: reading a device
// may never end.
bool ReadDocumentFile(const std::string& path, std::string* bytes, std::string* error) {
  const std::string device = DeviceNameProblem(path);
  if (!device.empty()) {
    *error = "cannot read " + path + ": the name " + device;
    return false;
  }
  return ReadWholeFile(path, kLargestShownDocument, bytes, error, "the reader");
}

namespace {

std::string Hex(const void* address) {
  char text[16];
  wsprintfA(text, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
  return text;
}

// Takes the text out of the block that the converter stored, and releases the block; or tells
// what is wrong with it. `unset` is what the block pointer held before the call.
void TakeText(char* block, const char* unset, ShownDocument* shown) {
  Conversion& c = shown->conversion;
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
  GlobalBlockGuard release(block);
  c.block_size = static_cast<uint32_t>(GlobalSize(block));
  uint32_t length = c.length < 0 ? 0 : static_cast<uint32_t>(c.length);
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
  if (!CallPlugin(
          window, "probe", [&] { shown.probe = d.probe(data, size, 0); }, &shown.failure)) {
    return shown;
  }
  reader->detect_calls.clear();
  reader->recode_calls.clear();
  Conversion& c = shown.conversion;
  char* const unset = reinterpret_cast<char*>(&shown);  // no block lies there
  char* block = unset;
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
  if (!reader->recode_calls.empty()) {
    // The stand-in's HostRecode answers the length it was given.
    shown.positions.text_end = static_cast<uint32_t>(reader->recode_calls.back().text.size());
    shown.positions.text_middle = shown.positions.text_end >> 1;
  }
  return shown;
}

std::string DocumentStatus(const std::string& name, const ShownDocument& shown) {
  return name + ": probe " + std::to_string(shown.probe) + " (" + ProbeResultMeaning(shown.probe) +
         "), result " + std::to_string(shown.conversion.result) + " (" +
         ConvertResultMeaning(shown.conversion.result) + ")" + ", length " +
         std::to_string(shown.conversion.length) + ", text code " +
         std::to_string(shown.text_code) + ", text_end " +
         std::to_string(shown.positions.text_end) + ", text_middle " +
         std::to_string(shown.positions.text_middle) +
         (shown.finding.empty() ? "" : ": " + shown.finding);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
