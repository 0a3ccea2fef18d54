// Reading resources: the module's own lookup for the bytes, then a reader of little-endian words
// that never leaves them.
#include "kit/reader/resource_reader.h"

#include <algorithm>

ResourceSpan FindResourceSpan(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  ResourceSpan span;
  HRSRC found = FindResourceExA(module, type, name, language);
  HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
  const uint8_t* data = loaded != NULL ? static_cast<const uint8_t*>(LockResource(loaded)) : NULL;
  if (data == NULL) return span;
  span.data = data;
  span.size = SizeofResource(module, found);
  return span;
}

uint16_t ResourceWords::Word() {
  if (offset_ + 2 > size_) {
    overrun_ = true;
    return 0;
  }
  uint16_t w = static_cast<uint16_t>(data_[offset_] | data_[offset_ + 1] << 8);
  offset_ += 2;
  return w;
}

uint32_t ResourceWords::Dword() {
  uint32_t low = Word();
  return low | static_cast<uint32_t>(Word()) << 16;
}

std::string ResourceWords::Text() {
  std::wstring wide;
  for (uint16_t c = Word(); c != 0 && !overrun_; c = Word()) wide += static_cast<wchar_t>(c);
  if (wide.empty()) return "";
  std::string text(wide.size() * 2 + 1, '\0');
  int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &text[0],
                              static_cast<int>(text.size()), NULL, NULL);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

TemplateField TemplateField::Ordinal(uint16_t n) {
  TemplateField f;
  f.kind = kOrdinal;
  f.ordinal = n;
  return f;
}

TemplateField TemplateField::Text(const std::string& s) {
  TemplateField f;
  f.kind = kText;
  f.text = s;
  return f;
}

TemplateField ReadNameOrOrdinal(ResourceWords* words) {
  ResourceWords ahead = *words;
  const uint16_t first = ahead.Word();
  if (first == 0) {
    *words = ahead;
    return TemplateField::None();
  }
  if (first == 0xFFFF) {
    *words = ahead;
    return TemplateField::Ordinal(words->Word());
  }
  return TemplateField::Text(words->Text());
}

namespace {

DialogItemFields ReadItem(ResourceWords* r, bool extended) {
  DialogItemFields c;
  r->AlignDword();
  if (extended) {
    r->Skip(4);  // help identifier
    c.exstyle = r->Dword();
    c.style = r->Dword();
  } else {
    c.style = r->Dword();
    c.exstyle = r->Dword();
  }
  c.x = r->Short();
  c.y = r->Short();
  c.cx = r->Short();
  c.cy = r->Short();
  c.id = extended ? static_cast<int32_t>(r->Dword()) : r->Short();
  c.window_class = ReadNameOrOrdinal(r);
  c.text = ReadNameOrOrdinal(r);
  c.creation_data_size = r->Word();
  r->Skip(c.creation_data_size);
  return c;
}

BOOL CALLBACK AddDialog(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  ModuleDialog dialog;
  dialog.id = IS_INTRESOURCE(name) ? static_cast<int32_t>(reinterpret_cast<uintptr_t>(name)) : 0;
  const ResourceSpan bytes = FindResourceSpan(module, type, name);
  if (bytes.data == NULL) return TRUE;
  dialog.fields = ReadDialogTemplate(bytes);
  if (!dialog.fields.overrun)
    reinterpret_cast<std::vector<ModuleDialog>*>(param)->push_back(dialog);
  return TRUE;
}

BOOL CALLBACK AddStringBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  if (IS_INTRESOURCE(name)) {
    reinterpret_cast<std::vector<int32_t>*>(param)->push_back(
        static_cast<int32_t>(reinterpret_cast<uintptr_t>(name)));
  }
  return TRUE;
}

}  // namespace

// An extended template begins with its version, 1, and the signature 0xFFFF.
DialogTemplateFields ReadDialogTemplate(const ResourceSpan& bytes) {
  DialogTemplateFields d;
  ResourceWords r(bytes);
  d.extended = bytes.size >= 4 && bytes.data[0] == 1 && bytes.data[1] == 0 &&
               bytes.data[2] == 0xFF && bytes.data[3] == 0xFF;
  if (d.extended) {
    r.Skip(4 + 4);  // version and signature, help identifier
    d.exstyle = r.Dword();
    d.style = r.Dword();
  } else {
    d.style = r.Dword();
    d.exstyle = r.Dword();
  }
  d.control_count = r.Word();
  d.x = r.Short();
  d.y = r.Short();
  d.cx = r.Short();
  d.cy = r.Short();
  d.menu = ReadNameOrOrdinal(&r);
  d.window_class = ReadNameOrOrdinal(&r);
  d.caption = r.Text();
  if (d.style & DS_SETFONT) {
    d.point_size = r.Word();
    if (d.extended) r.Skip(4);  // weight, italic, character set
    d.face = r.Text();
  }
  for (uint16_t i = 0; i < d.control_count && !r.overrun(); ++i) {
    d.controls.push_back(ReadItem(&r, d.extended));
  }
  d.end = r.offset();
  d.overrun = r.overrun();
  return d;
}

std::vector<ModuleDialog> ModuleDialogs(HMODULE module) {
  std::vector<ModuleDialog> dialogs;
  EnumResourceNamesA(module, RT_DIALOG, AddDialog, reinterpret_cast<LONG_PTR>(&dialogs));
  return dialogs;
}

std::vector<int32_t> StringTableIds(HMODULE module) {
  // Sixteen strings to a block, blocks counted from 1.
  std::vector<int32_t> blocks, ids;
  EnumResourceNamesA(module, RT_STRING, AddStringBlock, reinterpret_cast<LONG_PTR>(&blocks));
  for (int32_t block : blocks) {
    for (int32_t id = (block - 1) * 16; id < block * 16; ++id) {
      char text[2];
      if (LoadStringA(module, static_cast<UINT>(id), text, sizeof text) > 0) ids.push_back(id);
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}
