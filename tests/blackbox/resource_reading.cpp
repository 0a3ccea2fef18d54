// Reading the resources of the loaded DLL.
#include "tests/blackbox/resource_reading.h"

#include "tests/blackbox/plugin_fixture.h"

// Data stays null and size 0 when the lookup or the load fails, so callers test data first. The
// bytes belong to the module and are gone once it is unloaded.
ResourceBytes FindNeutral(HMODULE module, LPCSTR type, WORD id) {
  ResourceBytes bytes;
  HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), kNeutral);
  if (found == NULL) return bytes;
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == NULL) return bytes;
  bytes.data = static_cast<const uint8_t*>(LockResource(loaded));
  bytes.size = SizeofResource(module, found);
  return bytes;
}

std::ostream& operator<<(std::ostream& os, const Field& f) {
  if (f.kind == Field::kNone) return os << "(none)";
  // Hex mode is sticky on a stream, so decimal is put back for whatever is printed next.
  if (f.kind == Field::kOrdinal) return os << "ordinal 0x" << std::hex << f.ordinal << std::dec;
  return os << '"' << f.text << '"';
}

// Reads in the order the fields lie in the template. Alignment counts from the template's start: a
// control after offset 50 begins at 52.
static ParsedControl ParseControl(TemplateReader& r) {
  ParsedControl c;
  r.AlignDword();
  c.style = r.Dword();
  c.exstyle = r.Dword();
  c.x = r.Short();
  c.y = r.Short();
  c.cx = r.Short();
  c.cy = r.Short();
  c.id = r.Word();
  c.window_class = r.NameOrOrdinal();
  c.text = r.NameOrOrdinal();
  c.creation_data_size = r.Word();
  r.Skip(c.creation_data_size);
  return c;
}

ParsedDialog ParseDialog(const ResourceBytes& bytes) {
  // Value-initialized, so fields that are not read stay zero: all but style in an extended
  // template, and the point size without DS_SETFONT.
  ParsedDialog d = ParsedDialog();
  TemplateReader r(bytes.data, bytes.size);
  d.style = r.Dword();
  // An extended template opens with the words 1 and 0xFFFF, which read as the DWORD 0xFFFF0001.
  d.extended = (d.style & 0xFFFF) == 1 && (d.style >> 16) == 0xFFFF;
  if (d.extended) return d;
  d.exstyle = r.Dword();
  d.control_count = r.Word();
  d.x = r.Short();
  d.y = r.Short();
  d.cx = r.Short();
  d.cy = r.Short();
  d.menu = r.NameOrOrdinal();
  d.window_class = r.NameOrOrdinal();
  d.caption = r.NameOrOrdinal();
  // Without this flag the controls follow the caption directly, and reading a font here would eat
  // into the first one.
  if (d.style & DS_SETFONT) {
    d.point_size = r.Word();
    d.face = Field::Text(r.Text());
  }
  // Stopping at an overrun keeps a wrong count from adding thousands of zeroed controls; the
  // control that overran is still in the list.
  for (int i = 0; i < d.control_count && !r.overrun(); ++i) d.controls.push_back(ParseControl(r));
  d.end = r.offset();
  d.overrun = r.overrun();
  return d;
}

// Reads the file on disk, so the DLL need not be loaded. FixedFileInfo and VersionText return
// pointers into this buffer, so it must outlive them.
std::vector<char> FileVersionInfo() {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(PluginPath().c_str(), &ignored);
  std::vector<char> info(size);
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
  return static_cast<const VS_FIXEDFILEINFO*>(value);
}

const char* VersionText(const std::vector<char>& info, const char* key) {
  std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
  void* value = nullptr;
  UINT length = 0;
  if (info.empty() || !VerQueryValueA(info.data(), path.c_str(), &value, &length)) return nullptr;
  return static_cast<const char*>(value);
}
