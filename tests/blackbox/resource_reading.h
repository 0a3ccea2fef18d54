// Reading the resources compiled into the loaded DLL, for the tests that check them: a resource's
// bytes, the fields of a dialog template and the version information of the DLL's file.
#ifndef TESTS_BLACKBOX_RESOURCE_READING_H
#define TESTS_BLACKBOX_RESOURCE_READING_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

const WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

// A resource's bytes in the loaded module, looked up under the neutral language only.
struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

ResourceBytes FindNeutral(HMODULE module, LPCSTR type, WORD id);

// A name-or-ordinal field of a template: none, an ordinal, or a text.
struct Field {
  enum Kind { kNone, kOrdinal, kText } kind = kNone;
  uint16_t ordinal = 0;
  std::string text;

  static Field None() { return Field(); }
  static Field Ordinal(uint16_t n) {
    Field f;
    f.kind = kOrdinal;
    f.ordinal = n;
    return f;
  }
  static Field Text(const std::string& s) {
    Field f;
    f.kind = kText;
    f.text = s;
    return f;
  }
  bool operator==(const Field& o) const {
    return kind == o.kind && ordinal == o.ordinal && text == o.text;
  }
};

std::ostream& operator<<(std::ostream& os, const Field& f);

// Reads little-endian words from a resource, never past its end; a read that would go past it
// yields 0 and marks the reader as overrun.
class TemplateReader {
 public:
  TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool overrun() const { return overrun_; }
  size_t offset() const { return offset_; }

  uint16_t Word() {
    if (offset_ + 2 > size_) {
      overrun_ = true;
      return 0;
    }
    uint16_t w = static_cast<uint16_t>(data_[offset_] | data_[offset_ + 1] << 8);
    offset_ += 2;
    return w;
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint32_t Dword() {
    uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  void AlignDword() { offset_ = (offset_ + 3) & ~static_cast<size_t>(3); }
  void Skip(size_t bytes) { offset_ += bytes; }

  // A NUL-terminated UTF-16 text; characters beyond 7-bit ASCII become '?', which no expected
  // text holds.
  std::string Text() {
    std::string s;
    for (uint16_t c = Word(); c != 0 && !overrun_; c = Word())
      s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
  }
  Field NameOrOrdinal() {
    uint16_t first = Word();
    if (first == 0) return Field::None();
    if (first == 0xFFFF) return Field::Ordinal(Word());
    offset_ -= 2;
    return Field::Text(Text());
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  bool overrun_ = false;
};

struct ParsedControl {
  uint32_t style, exstyle;
  int16_t x, y, cx, cy;
  uint16_t id;
  Field window_class, text;
  uint16_t creation_data_size;
};

struct ParsedDialog {
  bool extended;  // DLGTEMPLATEEX, which is not parsed further
  uint32_t style, exstyle;
  uint16_t control_count;
  int16_t x, y, cx, cy;
  Field menu, window_class, caption;
  uint16_t point_size;
  Field face;
  std::vector<ParsedControl> controls;
  size_t end;    // offset after the last control
  bool overrun;  // some field lay past the resource's end
};

// The standard layout: DLGTEMPLATE, menu, class, caption, and with DS_SETFONT the point size and
// face; then each DLGITEMTEMPLATE on a DWORD boundary with its class, text and creation data.
ParsedDialog ParseDialog(const ResourceBytes& bytes);

// The whole version information as GetFileVersionInfoA gives it for the DLL's file; empty when
// there is none.
std::vector<char> FileVersionInfo();

// The fixed part of that information (its root block); null when it is missing or not of its size.
const VS_FIXEDFILEINFO* FixedFileInfo(const std::vector<char>& info);

// The text of `key` in its U.S. English, code page 1252 string block; null when there is none.
const char* VersionText(const std::vector<char>& info, const char* key);

#endif
