// Reading a DLL's resources out of its loaded module, for the tools and the tests alike: a
// resource's bytes, the identifiers of its string table, and its dialog templates (standard and
// extended) field by field. Every read stays within the resource's bytes.
#ifndef KIT_READER_RESOURCE_READER_H
#define KIT_READER_RESOURCE_READER_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

// The language of a resource compiled without one; asked of FindResource, it also finds the
// thread's language and the others in the system's order of lookup.
const WORD kNeutralLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

// A resource's bytes in the loaded module.
struct ResourceSpan {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// The bytes of the resource `name` of `type` under `language`; empty when there is none.
ResourceSpan FindResourceSpan(HMODULE module, LPCSTR type, LPCSTR name,
                              WORD language = kNeutralLanguage);

// Little-endian words of one resource, never read past its end: a read that would go past it
// yields 0 and marks the reader as overrun.
class ResourceWords {
 public:
  ResourceWords(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ResourceWords(const ResourceSpan& span) : ResourceWords(span.data, span.size) {}

  bool overrun() const { return overrun_; }
  size_t offset() const { return offset_; }

  uint16_t Word();
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint32_t Dword();
  void Skip(size_t bytes) { offset_ += bytes; }
  void AlignDword() { offset_ = (offset_ + 3) & ~static_cast<size_t>(3); }
  // A UTF-16 text up to its NUL, in the ANSI code page.
  std::string Text();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  bool overrun_ = false;
};

// A field of a template that holds a name or an ordinal: none, an ordinal, or a text.
struct TemplateField {
  enum Kind { kNone, kOrdinal, kText } kind = kNone;
  uint16_t ordinal = 0;
  std::string text;  // "" for none and for an ordinal

  static TemplateField None() { return TemplateField(); }
  static TemplateField Ordinal(uint16_t n);
  static TemplateField Text(const std::string& s);
  bool operator==(const TemplateField& o) const {
    return kind == o.kind && ordinal == o.ordinal && text == o.text;
  }
};

// A name or an ordinal, read at the reader's place.
TemplateField ReadNameOrOrdinal(ResourceWords* words);

// One control of a dialog template.
struct DialogItemFields {
  uint32_t style = 0, exstyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  int32_t id = 0;  // a standard template's 16 bits, sign-extended (IDC_STATIC is -1)
  TemplateField window_class, text;
  uint16_t creation_data_size = 0;
};

// A dialog template: the header, then each control on a DWORD boundary with its class, text and
// creation data.
struct DialogTemplateFields {
  bool extended = false;  // DLGTEMPLATEEX, whose help identifiers and font weight are passed over
  uint32_t style = 0, exstyle = 0;
  uint16_t control_count = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  TemplateField menu, window_class;
  std::string caption;
  uint16_t point_size = 0;  // with DS_SETFONT
  std::string face;
  std::vector<DialogItemFields> controls;
  size_t end = 0;        // the offset after the last control
  bool overrun = false;  // some field lay past the resource's end
};

// The template in `bytes`, standard or extended.
DialogTemplateFields ReadDialogTemplate(const ResourceSpan& bytes);

// A dialog template of a module, with its resource identifier (0 for a named template).
struct ModuleDialog {
  int32_t id;
  DialogTemplateFields fields;
};

// Every dialog template of `module` that lies within its bytes, in the order the module lists
// them.
std::vector<ModuleDialog> ModuleDialogs(HMODULE module);

// Every identifier of `module`'s string table that holds a text, in ascending order.
std::vector<int32_t> StringTableIds(HMODULE module);

#endif
