// Reading, converting and describing a document.
#include "tools/reader_app/documents.h"

#include "base/guards.h"
#include "tools/shared/plugin_calls.h"
#include "tools/shared/system_message.h"

bool ReadDocumentFile(const std::string& path, std::string* bytes, std::string* error) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  std::string read;
  char buffer[65536];
  DWORD got = 0;
  BOOL ok = file.get() != INVALID_HANDLE_VALUE;
  while (ok && (ok = ReadFile(file.get(), buffer, sizeof(buffer), &got, NULL)) && got > 0) {
    read.append(buffer, got);
  }
  if (!ok) {
    *error = "cannot read " + path + ": " + SystemMessage(GetLastError());
    return false;
  }
  bytes->swap(read);
  return true;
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
