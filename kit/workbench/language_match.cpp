// Which language file the plug-in takes, by its own header rule, and where an entry lies.
#include "kit/workbench/language_match.h"

#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "kit/contract/guards.h"
#include "kit/contract/language_header.h"
#include "kit/shared/files.h"
#include "kit/shared/plugin_calls.h"

namespace {

const char kFileMarker[] = "{lng-check file ";

// The first two lines of a file, with their CR LF, when they lie within its first bytes; else
// those bytes as they are.
std::string HeaderOf(const std::string& path, uint64_t* size) {
  FileGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
  *size = 0;
  if (file.get() == INVALID_HANDLE_VALUE) return "";
  LARGE_INTEGER length = {};
  GetFileSizeEx(file.get(), &length);
  *size = static_cast<uint64_t>(length.QuadPart);
  std::string head(4 * kLanguageHeaderBytes, '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), &head[0], static_cast<DWORD>(head.size()), &read, NULL)) read = 0;
  head.resize(read);
  size_t first = head.find("\r\n");
  size_t second = first == std::string::npos ? first : head.find("\r\n", first + 2);
  return second == std::string::npos ? head : head.substr(0, second + 2);
}

// Writes the copy of one file: its header, an entry naming `index` for each identifier, and as
// many bytes more (zeros, which end the text for the plug-in) as make it the original's size.
bool WriteMarkedCopy(const std::string& path, const std::string& header, uint64_t size,
                     size_t index, const std::vector<int32_t>& ids) {
  std::string bytes = header;
  for (int32_t id : ids) {
    bytes += std::to_string(id) + "=" + kFileMarker + std::to_string(index) + "}\r\n";
  }
  FileGuard file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL));
  DWORD written = 0;
  if (file.get() == INVALID_HANDLE_VALUE ||
      !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL)) {
    return false;
  }
  if (size <= bytes.size()) return true;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(file.get(), end, NULL, FILE_BEGIN) && SetEndOfFile(file.get());
}

// The index that a text's marker names, or -1.
long MarkedIndex(const std::string& text) {
  size_t at = text.find(kFileMarker);
  if (at == std::string::npos) return -1;
  return strtol(text.c_str() + at + sizeof kFileMarker - 1, NULL, 10);
}

// The copy of the directory in the temporary folder, removed with its files afterwards.
class MirrorDirectory {
 public:
  MirrorDirectory() {
    char temp[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, temp);
    path_ = (n > 0 && n < MAX_PATH ? std::string(temp) : std::string(".\\")) + "workbench-mirror-" +
            std::to_string(GetCurrentProcessId());
    created_ = CreateDirectoryA(path_.c_str(), NULL) != 0;
  }
  ~MirrorDirectory() {
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    if (created_) RemoveDirectoryA(path_.c_str());
  }
  MirrorDirectory(const MirrorDirectory&) = delete;
  MirrorDirectory& operator=(const MirrorDirectory&) = delete;
  bool created() const { return created_; }
  const std::string& path() const { return path_; }
  std::string Add(const std::string& name) {
    files_.push_back(PathInDirectory(path_, name));
    return files_.back();
  }

 private:
  std::string path_;
  bool created_;
  std::vector<std::string> files_;
};

}  // namespace

bool TakenLanguageFile(StandInReader* reader, const std::string& dir, const std::string& language,
                       const std::vector<int32_t>& ids, std::string* taken, std::string* error) {
  taken->clear();
  MirrorDirectory mirror;
  if (!mirror.created()) {
    *error = "cannot make a copy of " + dir + " in the temporary folder";
    return false;
  }
  const std::vector<std::string> names = FileNamesMatching(dir, "*");
  for (size_t i = 0; i < names.size(); ++i) {
    uint64_t size = 0;
    std::string header = HeaderOf(PathInDirectory(dir, names[i]), &size);
    if (!WriteMarkedCopy(mirror.Add(names[i]), header, size, i, ids)) {
      *error = "cannot write the copy of " + names[i] + " in the temporary folder";
      return false;
    }
  }
  const std::string language_dir = reader->language_dir;
  const std::string language_name = reader->language_name;
  const int32_t use_language_file = reader->use_language_file;
  reader->language_dir = mirror.path();
  reader->language_name = language;
  reader->use_language_file = 1;
  reader->FillReaderHalf();
  const PluginDescriptor& d = *reader->descriptor();
  for (int32_t number : {kTextTitle, kTextDescription, kTextFileType, d.menu_id}) {
    long index = MarkedIndex(PluginText(d, 1, number));
    if (index >= 0 && static_cast<size_t>(index) < names.size()) {
      *taken = names[static_cast<size_t>(index)];
      break;
    }
  }
  reader->language_dir = language_dir;
  reader->language_name = language_name;
  reader->use_language_file = use_language_file;
  reader->FillReaderHalf();
  return true;
}

int EntryLine(const std::string& text, int32_t text_id) {
  std::string key = std::to_string(text_id) + "=";
  const char* begin = text.c_str();
  const char* end = begin + strlen(begin);
  int line = 1;
  for (const char* p = begin; p + 1 < end; ++p) {
    const bool cr_lf = p[0] == '\r' && p[1] == '\n';
    if (cr_lf && strncmp(p + 2, key.c_str(), key.size()) == 0) return line + 1;
    // An editor's line ends at CR LF, at LF alone and at CR alone.
    if (cr_lf || *p == '\n' || *p == '\r') ++line;
    if (cr_lf) ++p;
  }
  return 0;
}
