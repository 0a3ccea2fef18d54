// Reading the plug-in's string table and dialog templates out of its module.
#include "kit/workbench/plugin_resources.h"

#include <algorithm>

namespace {

// Little-endian words of one resource, never read past its end.
class Words {
 public:
  Words(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool overrun() const { return overrun_; }
  uint16_t Word() {
    if (at_ + 2 > size_) {
      overrun_ = true;
      return 0;
    }
    uint16_t w = static_cast<uint16_t>(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return w;
  }
  uint32_t Dword() {
    uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  void Skip(size_t bytes) { at_ += bytes; }
  void AlignDword() { at_ = (at_ + 3) & ~static_cast<size_t>(3); }
  // A UTF-16 text up to its NUL, in the ANSI code page.
  std::string Text() {
    std::wstring wide;
    for (uint16_t c = Word(); c != 0 && !overrun_; c = Word()) wide += static_cast<wchar_t>(c);
    if (wide.empty()) return "";
    std::string text(wide.size() * 2 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &text[0],
                                static_cast<int>(text.size()), NULL, NULL);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
  }
  // A name or an ordinal: the text, or "" for none and for an ordinal (whose number goes to
  // `ordinal`).
  std::string NameOrOrdinal(uint16_t* ordinal = NULL) {
    uint16_t first = Word();
    if (first == 0) return "";
    if (first == 0xFFFF) {
      uint16_t n = Word();
      if (ordinal != NULL) *ordinal = n;
      return "";
    }
    at_ -= 2;
    return Text();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool overrun_ = false;
};

// What a control is, from its class and style, in the words of the messages.
std::string ControlKind(uint16_t class_ordinal, const std::string& class_name, uint32_t style) {
  if (class_ordinal == 0x0082 || lstrcmpiA(class_name.c_str(), "Static") == 0) {
    return "static text";
  }
  if (class_ordinal == 0x0081 || lstrcmpiA(class_name.c_str(), "Edit") == 0) return "edit field";
  if (class_ordinal == 0x0085 || lstrcmpiA(class_name.c_str(), "ComboBox") == 0) return "list";
  if (class_ordinal == 0x0080 || lstrcmpiA(class_name.c_str(), "Button") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return "check box";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return "radio button";
      case BS_GROUPBOX:
        return "group box";
      default:
        return "button";
    }
  }
  return "control";
}

// Standard and extended templates: the header, then each control, each on a DWORD boundary.
bool ParseTemplate(const uint8_t* data, size_t size, DialogTemplate* dialog) {
  Words r(data, size);
  const bool extended =
      size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
  uint32_t style = 0;
  if (extended) {
    r.Skip(4 + 4 + 4);  // version and signature, help identifier, extended style
    style = r.Dword();
  } else {
    style = r.Dword();
    r.Skip(4);  // extended style
  }
  uint16_t count = r.Word();
  r.Skip(8);          // x, y, cx, cy
  r.NameOrOrdinal();  // menu
  r.NameOrOrdinal();  // class
  dialog->caption = r.Text();
  if (style & DS_SETFONT) {
    r.Word();                 // point size
    if (extended) r.Skip(4);  // weight, italic, character set
    r.Text();                 // face
  }
  for (uint16_t i = 0; i < count && !r.overrun(); ++i) {
    r.AlignDword();
    uint32_t control_style = 0;
    int32_t id = 0;
    if (extended) {
      r.Skip(8);  // help identifier, extended style
      control_style = r.Dword();
      r.Skip(8);  // x, y, cx, cy
      id = static_cast<int32_t>(r.Dword());
    } else {
      control_style = r.Dword();
      r.Skip(4);  // extended style
      r.Skip(8);  // x, y, cx, cy
      id = static_cast<int16_t>(r.Word());
    }
    uint16_t class_ordinal = 0;
    std::string class_name = r.NameOrOrdinal(&class_ordinal);
    std::string text = r.NameOrOrdinal();
    uint16_t extra = r.Word();
    r.Skip(extra);
    dialog->controls.push_back({id, ControlKind(class_ordinal, class_name, control_style), text});
  }
  return !r.overrun();
}

BOOL CALLBACK AddDialog(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  HRSRC found = FindResourceA(module, name, type);
  HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
  const uint8_t* data = loaded != NULL ? static_cast<const uint8_t*>(LockResource(loaded)) : NULL;
  if (data == NULL) return TRUE;
  DialogTemplate dialog;
  dialog.id = IS_INTRESOURCE(name) ? static_cast<int32_t>(reinterpret_cast<uintptr_t>(name)) : 0;
  if (ParseTemplate(data, SizeofResource(module, found), &dialog)) {
    reinterpret_cast<std::vector<DialogTemplate>*>(param)->push_back(dialog);
  }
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

std::vector<DialogTemplate> DialogTemplates(HMODULE module) {
  std::vector<DialogTemplate> dialogs;
  EnumResourceNamesA(module, RT_DIALOG, AddDialog, reinterpret_cast<LONG_PTR>(&dialogs));
  return dialogs;
}
