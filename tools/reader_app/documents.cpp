// Reading, converting and describing a document.
#include "tools/reader_app/documents.h"

#include "tools/shared/files.h"
#include "tools/shared/plugin_calls.h"

bool ReadDocumentFile(const std::string& path, std::string* bytes, std::string* error) {
  return ReadWholeFile(path, kLargestDocument, bytes, error);
}

ShownDocument ConvertDocument(StandInReader* reader, const std::string& bytes, uint32_t tab_width,
                              const KnownPositions& positions) {
  ShownDocument shown;
  PluginDescriptor& d = *reader->descriptor();
  shown.probe = d.probe(reinterpret_cast<const uint8_t*>(bytes.data()),
                        static_cast<uint32_t>(bytes.size()), 0);
  reader->detect_calls.clear();
  reader->recode_calls.clear();
  shown.conversion = reader->Convert(bytes, tab_width);
  shown.text_code = reader->text_code;
  shown.positions = positions;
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
         std::to_string(shown.positions.text_middle);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
