// Printing template fields, and the DLL's version information.
#include "tests/blackbox/resource_reading.h"

#include "tests/blackbox/plugin_fixture.h"

// Turns template fields into text for failure messages and finds entries in the version
// information of the DLL's file. FileVersionInfo reads the whole block once, and the two lookups
// search that copy, answering null for an empty block.
std::ostream& operator<<(std::ostream& os, const TemplateField& f) {
  if (f.kind == TemplateField::kNone) return os << "(none)";
  if (f.kind == TemplateField::kOrdinal)
    return os << "ordinal 0x" << std::hex << f.ordinal << std::dec;
  return os << '"' << f.text << '"';
}

std::vector<char> FileVersionInfo() {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(PluginPath().c_str(), &ignored);
  std::vector<char> info(size);
  // A failed read leaves a vector of zeros, so it is cleared to give the same empty result as a
  // size of 0.
  if (size == 0 || !GetFileVersionInfoA(PluginPath().c_str(), 0, size, info.data())) info.clear();
  return info;
}

const VS_FIXEDFILEINFO* FixedFileInfo(const std::vector<char>& info) {
  void* value = nullptr;
  UINT length = 0;
  if (info.empty() || !VerQueryValueA(info.data(), "\\", &value, &length) ||
      length != sizeof(VS_FIXEDFILEINFO)) {
    return nullptr;
  }
  // The pointer leads into `info`, so it is good only while that vector lives unchanged.
  return static_cast<const VS_FIXEDFILEINFO*>(value);
}

const char* VersionText(const std::vector<char>& info, const char* key) {
  std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
  void* value = nullptr;
  UINT length = 0;
  if (info.empty() || !VerQueryValueA(info.data(), path.c_str(), &value, &length)) return nullptr;
  return static_cast<const char*>(value);
}
