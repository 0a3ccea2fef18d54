// The resources compiled into the DLL, read back out of the loaded module: every resource and its
// language, the dialog templates field by field, the version block and the string table. The
// templates and the strings are the template's own: a converter with other options or commands
// passes those tests over.
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "profile.h"
#include "res/resource.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tests/blackbox/resource_reading.h"
#include "tests/blackbox/template_oracle.h"

namespace {

// Predefined window classes, as a template names them by ordinal.
const uint16_t kButton = 0x0080;
const uint16_t kEdit = 0x0081;
const uint16_t kStatic = 0x0082;
const uint16_t kComboBox = 0x0085;

// ---- The expected resources ----

struct ControlSpec {
  uint16_t id;
  uint16_t class_ordinal;
  // An empty text stands for a field that the template leaves out; see ExpectControl.
  const char* text;
  // Position and size in dialog units, as the template stores them, not in pixels.
  int16_t x, y, cx, cy;
  // The complete style word, kChild included, because it is compared for equality and not bit by
  // bit.
  uint32_t style;
};

struct DialogSpec {
  uint16_t id;
  const char* caption;
  int16_t x, y, cx, cy;
  // In the template's order, since ExpectDialog compares them by index; that order is also the tab
  // order of the dialog.
  std::vector<ControlSpec> controls;
};

// All the templates share this style. DS_SETFONT is what makes a template carry the point size and
// face name that ExpectDialog checks.
const uint32_t kDialogStyle =
    DS_3DLOOK | DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
const uint32_t kChild = WS_CHILD | WS_VISIBLE;

// The resource test takes its expected dialog identifiers from this table too, so a dialog added
// to the DLL needs an entry here for both tests to pass.
const DialogSpec kDialogs[] = {
    {IDD_OPTIONS,
     "Options",
     40,
     40,
     352,
     102,
     {
         {IDC_OPTIONS_EDIT_LABEL, kStatic, "Example of Edit:", 8, 4, 170, 8, kChild | SS_LEFT},
         {IDC_OPTIONS_EDIT, kEdit, "", 8, 17, 170, 13,
          kChild | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL},
         {IDC_OPTIONS_COMBO_LABEL, kStatic, "Example of Combobox:", 191, 4, 98, 8,
          kChild | SS_LEFT},
         {IDC_OPTIONS_COMBO, kComboBox, "ComboBox1", 191, 17, 98, 72,
          kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT},
         {IDC_OPTIONS_RADIO_GROUP, kButton, "Group of RadioButtons", 3, 39, 157, 39,
          kChild | WS_GROUP | BS_GROUPBOX},
         {IDC_OPTIONS_RADIO1, kButton, "Example of RadioButton1", 8, 48, 127, 12,
          kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
         {IDC_OPTIONS_RADIO2, kButton, "Example of RadioButton2", 8, 63, 127, 12,
          kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
         {IDC_OPTIONS_CHECK, kButton, "Example of CheckBox", 8, 86, 127, 12,
          kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
         {IDOK, kButton, "OK", 297, 10, 50, 14,
          kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_CENTER},
         {IDCANCEL, kButton, "Cancel", 297, 32, 50, 14,
          kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER},
     }},
    {IDD_ABOUT,
     CONVERTER_ABOUT_COMMAND,
     50,
     50,
     160,
     74,
     {
         {IDOK, kButton, "OK", 54, 56, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER},
         {IDC_ABOUT_TEXT, kStatic, CONVERTER_TITLE, 6, 6, 150, 42, kChild | SS_LEFT},
     }},
    {IDD_GOTO,
     CONVERTER_GOTO_COMMAND,
     0,
     0,
     211,
     78,
     {
         {IDC_GOTO_BEGIN, kButton, "Go to text begin", 9, 16, 136, 12,
          kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
         {IDC_GOTO_MIDDLE, kButton, "Go to text middle", 9, 33, 136, 12,
          kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
         {IDC_GOTO_END, kButton, "Go to text end", 9, 50, 136, 12,
          kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
         {IDOK, kButton, "OK", 157, 7, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER},
         {IDCANCEL, kButton, "Cancel", 157, 27, 50, 14,
          kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER},
         {IDC_GOTO_GROUP, kButton, "Goto position", 4, 4, 148, 68, kChild | WS_GROUP | BS_GROUPBOX},
     }},
};

struct StringSpec {
  UINT id;
  // A std::string and not a pointer, because the description is joined from parts at run time.
  std::string text;
};

// The first and the last entry also bound the sweep for stray strings in
// StringTableHoldsEveryTextAndNothingElse, so a string added at either end must move that loop's
// bounds with it.
const StringSpec kStrings[] = {
    {IDS_MESSAGE_TITLE, "Message from Tarnivel"},
    {IDS_MESSAGE_MARK, "!!!"},
    {IDS_OPEN_ERROR, "Error during file #1 opening!"},
    {IDS_PLUGIN_TITLE, CONVERTER_TITLE},
    {IDS_PLUGIN_DESCRIPTION, std::string(CONVERTER_DESCRIPTION) + "\r\n" + CONVERTER_COPYRIGHT},
    {IDS_FILE_TYPE, CONVERTER_FILE_TYPE},
    {IDS_OPTIONS_EDIT_LABEL, "Example of Edit:"},
    {IDS_OPTIONS_COMBO_LABEL, "Example of ComboBox:"},
    {IDS_OPTIONS_RADIO_GROUP, "Group of RadioButtons:"},
    {IDS_OPTIONS_RADIO1, "Example of RadioButton1"},
    {IDS_OPTIONS_RADIO2, "Example of RadioButton2"},
    {IDS_OPTIONS_CHECK, "Example of CheckBox"},
    {IDS_OPTIONS_CAPTION, "Options"},
    {IDS_CANCEL, "Cancel"},
    {IDS_MENU, CONVERTER_MENU},
    {IDS_ABOUT_CAPTION, CONVERTER_ABOUT_COMMAND},
    {IDS_GOTO_CAPTION, CONVERTER_GOTO_COMMAND},
    {IDS_GOTO_GROUP, "Goto position"},
    {IDS_GOTO_BEGIN, "Go to text begin"},
    {IDS_GOTO_MIDDLE, "Go to text middle"},
    {IDS_GOTO_END, "Go to text end"},
};

struct VersionString {
  const char* key;
  const char* value;
};

// In the order of the block: VersionBlockHoldsItsEntriesInOrder compares keys and values by
// position, while the test through VerQueryValueA looks each key up by name.
const VersionString kVersionStrings[] = {
    {"Comments", CONVERTER_COMMENTS},        {"FileDescription", CONVERTER_FILE_DESCRIPTION},
    {"FileVersion", CONVERTER_VERSION_TEXT}, {"InternalName", CONVERTER_FILE_DESCRIPTION},
    {"LegalCopyright", CONVERTER_COPYRIGHT}, {"OriginalFilename", CONVERTER_DLL_NAME},
    {"ProductName", CONVERTER_DLL_NAME},     {"ProductVersion", CONVERTER_VERSION_TEXT},
};

// The four numbers of the version, as the profile gives them.
const uint16_t kVersion[4] = {CONVERTER_VERSION};

// ---- Reading resources ----

// Every (type, name, language) of the module; integer types and names only, a named one is
// recorded as 0xFFFF so that it shows as a stray.
using ResourceKey = std::tuple<uintptr_t, uintptr_t, WORD>;

// An integer type or name is a number carried in the pointer itself, so it must not be read as a
// string; IS_INTRESOURCE tells the two apart.
uintptr_t ResourceNumber(LPCSTR name) {
  return IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) : 0xFFFF;
}

// The innermost of three nested enumerations. `param` is the address of the set in AllResources,
// handed down unchanged through AddType and AddName. Returning TRUE keeps an enumeration going;
// FALSE would end it early and leave keys out.
BOOL CALLBACK AddLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param) {
  reinterpret_cast<std::set<ResourceKey>*>(param)->insert(
      ResourceKey(ResourceNumber(type), ResourceNumber(name), language));
  return TRUE;
}

BOOL CALLBACK AddName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  EnumResourceLanguagesA(module, type, name, AddLanguage, param);
  return TRUE;
}

BOOL CALLBACK AddType(HMODULE module, LPSTR type, LONG_PTR param) {
  EnumResourceNamesA(module, type, AddName, param);
  return TRUE;
}

// Walks types, then the names of each type, then the languages of each name. The enumeration calls
// the callbacks before it returns, so the address of the local set stays good throughout.
std::set<ResourceKey> AllResources(HMODULE module) {
  std::set<ResourceKey> all;
  EnumResourceTypesA(module, AddType, reinterpret_cast<LONG_PTR>(&all));
  return all;
}

// ---- Dialog templates ----

void ExpectControl(const DialogItemFields& got, const ControlSpec& want) {
  EXPECT_EQ(got.id, want.id);
  EXPECT_EQ(got.window_class, TemplateField::Ordinal(want.class_ordinal));
  // An empty text in the table must read back as an absent field, not as a text of length 0.
  EXPECT_EQ(got.text, *want.text ? TemplateField::Text(want.text) : TemplateField::None());
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.cx, want.cx);
  EXPECT_EQ(got.cy, want.cy);
  EXPECT_EQ(got.style, want.style)
      << std::hex << "got 0x" << got.style << ", want 0x" << want.style;
  EXPECT_EQ(got.exstyle, 0u);
  EXPECT_EQ(got.creation_data_size, 0u);
}

// ---- Version block ----

// One node of a version resource: length, value length, type, key, value, children, each part
// on a DWORD boundary counted from the resource's start.
struct VersionNode {
  std::string key;
  // 1 for a text value; any other type is taken as binary, which decides the unit of the value's
  // length.
  uint16_t type = 0;
  std::vector<uint8_t> value;  // text values: their UTF-16 characters, NUL included
  // A vector of the type still being defined, which std::vector allows from C++17 on.
  std::vector<VersionNode> children;
};

// Reads the node at `begin` and, by recursion, all its children. Offsets count from `base`, the
// resource's start, because the DWORD alignment does too. `limit` is the end of the enclosing
// node, or of the resource for the root. On success `next` gets the node's end rounded up to a
// DWORD, for example 45 to 48 while 48 stays, which is where a sibling begins. On false `next` is
// not written and `node` may be partly filled.
bool ParseVersionNode(const uint8_t* base, size_t begin, size_t limit, VersionNode* node,
                      size_t* next) {
  ResourceWords r(base, limit);
  r.Skip(begin);
  uint16_t length = r.Word();
  uint16_t value_length = r.Word();
  node->type = r.Word();
  node->key = r.Text();
  size_t end = begin + length;
  // Six bytes are the three header words. The lower bound also puts `end` past `begin`, so each
  // child moves the loop below forward and it must come to an end.
  if (r.overrun() || length < 6 || end > limit) return false;
  r.AlignDword();
  // A text counts its length in UTF-16 characters, other values in bytes: "1.0" with its NUL has
  // length 4 and takes 8 bytes.
  size_t value_bytes = node->type == 1 ? 2u * value_length : value_length;
  // Checked before the copy, so that a value length larger than the node cannot make it read past
  // the node.
  if (r.offset() + value_bytes > end) return false;
  node->value.assign(base + r.offset(), base + r.offset() + value_bytes);
  r.Skip(value_bytes);
  r.AlignDword();
  size_t child = r.offset();
  // What is left of the node after the value is children. The rounding of the last one may carry
  // `child` past `end`, which just ends the loop.
  while (child < end) {
    node->children.emplace_back();
    // `child` goes in by value as the start and comes back through `next` as the start of the
    // following sibling. The child's limit is this node's `end`, so it may not reach beyond its
    // parent.
    if (!ParseVersionNode(base, child, end, &node->children.back(), &child)) return false;
  }
  *next = (end + 3) & ~static_cast<size_t>(3);
  return true;
}

// Reads the copied value as a resource of its own, from offset 0; meant for nodes of type 1, whose
// value is UTF-16 text.
std::string NodeText(const VersionNode& node) {
  ResourceWords r(node.value.data(), node.value.size());
  return r.Text();
}

// Keeps the children's order, so one comparison checks their number, names and order, and an
// ASSERT on it makes indexing the children valid afterwards.
std::vector<std::string> ChildKeys(const VersionNode& node) {
  std::vector<std::string> keys;
  for (const VersionNode& child : node.children) keys.push_back(child.key);
  return keys;
}

// ---- Tests ----

TEST_F(TemplateOracleTest, ResourcesAreTheTemplatesStringsAndVersionUnderTheNeutralLanguageOnly) {
  std::set<ResourceKey> want;
  for (const DialogSpec& d : kDialogs)
    want.insert(ResourceKey(reinterpret_cast<uintptr_t>(RT_DIALOG), d.id, kNeutralLanguage));
  // Identifiers 15 and 16 fall into blocks 1 and 2. Strings that share a block give the same key,
  // which the set keeps once.
  for (const StringSpec& s : kStrings)  // sixteen strings to a block, blocks counted from 1
    want.insert(
        ResourceKey(reinterpret_cast<uintptr_t>(RT_STRING), s.id / 16 + 1, kNeutralLanguage));
  want.insert(ResourceKey(reinterpret_cast<uintptr_t>(RT_VERSION), 1, kNeutralLanguage));

  std::set<ResourceKey> got = AllResources(reader.module());
  // Equality of the sets finds a missing resource, a stray one, and one present in a second
  // language, since the language is part of the key.
  EXPECT_EQ(got, want);
}

// One template against its table; a fatal failure ends only this template's check.
void ExpectDialog(HMODULE module, const DialogSpec& want) {
  SCOPED_TRACE("dialog " + std::to_string(want.id));
  // The span gives the resource's size as well, which the check of the template's end below needs.
  const ResourceSpan bytes = FindResourceSpan(module, RT_DIALOG, MAKEINTRESOURCEA(want.id));
  ASSERT_NE(bytes.data, nullptr);
  const DialogTemplateFields got = ReadDialogTemplate(bytes);
  ASSERT_FALSE(got.extended) << "an extended template";
  ASSERT_FALSE(got.overrun) << "a field lies past the template's " << bytes.size << " bytes";

  EXPECT_EQ(got.style, kDialogStyle) << std::hex << "got 0x" << got.style;
  EXPECT_EQ(got.exstyle, static_cast<uint32_t>(WS_EX_DLGMODALFRAME));
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.cx, want.cx);
  EXPECT_EQ(got.cy, want.cy);
  EXPECT_EQ(got.menu, TemplateField::None());
  EXPECT_EQ(got.window_class, TemplateField::None());
  EXPECT_EQ(got.caption, want.caption);
  EXPECT_EQ(got.point_size, 8);
  EXPECT_EQ(got.face, "MS Sans Serif");

  // The count in the template's header and the number of controls read are checked apart, and both
  // with ASSERT, because the loop indexes `got.controls` by the table's size.
  ASSERT_EQ(got.control_count, want.controls.size());
  ASSERT_EQ(got.controls.size(), want.controls.size());
  for (size_t i = 0; i < want.controls.size(); ++i) {
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    ExpectControl(got.controls[i], want.controls[i]);
  }
  // Nothing follows the last control but the padding to the next DWORD.
  EXPECT_LE(got.end, bytes.size);
  // From 0 to 3 bytes of padding pass. The subtraction is unsigned, so an end past the size wraps
  // to a huge number and fails here too.
  EXPECT_LT(bytes.size - got.end, 4u);
}

TEST_F(TemplateOracleTest, DialogTemplatesHoldEveryFieldAsTabled) {
  for (const DialogSpec& want : kDialogs) ExpectDialog(reader.module(), want);
}

// Uses the plain fixture, so it also runs for a converter with other options or commands: the
// expected strings come from the profile.
TEST_F(PluginTest, VersionBlockHoldsItsEntriesInOrder) {
  const ResourceSpan bytes = FindResourceSpan(reader.module(), RT_VERSION, MAKEINTRESOURCEA(1));
  ASSERT_NE(bytes.data, nullptr);
  VersionNode root;
  // The root has no sibling, so this only satisfies the parser's signature.
  size_t next = 0;
  ASSERT_TRUE(ParseVersionNode(bytes.data, 0, bytes.size, &root, &next));

  EXPECT_EQ(root.key, "VS_VERSION_INFO");
  // The root's value is the fixed version information, a binary value, so its length is in bytes.
  EXPECT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  // Must be fatal: the children are taken by index 0 and 1 below.
  ASSERT_EQ(ChildKeys(root), (std::vector<std::string>{"StringFileInfo", "VarFileInfo"}));

  const VersionNode& string_info = root.children[0];
  ASSERT_EQ(ChildKeys(string_info), std::vector<std::string>{"040904E4"});
  const VersionNode& table = string_info.children[0];
  std::vector<std::string> want_keys;
  for (const VersionString& s : kVersionStrings) want_keys.push_back(s.key);
  EXPECT_EQ(ChildKeys(table), want_keys);
  // A difference in the keys does not stop the test, so the loop is bounded by both lists and
  // compares only the entries they share.
  for (size_t i = 0; i < table.children.size() && i < want_keys.size(); ++i) {
    EXPECT_EQ(table.children[i].type, 1) << table.children[i].key << " is not a text";
    EXPECT_EQ(NodeText(table.children[i]), kVersionStrings[i].value) << table.children[i].key;
  }

  const VersionNode& var_info = root.children[1];
  ASSERT_EQ(ChildKeys(var_info), std::vector<std::string>{"Translation"});
  const std::vector<uint8_t>& pair = var_info.children[0].value;
  EXPECT_EQ(pair, (std::vector<uint8_t>{0x19, 0x04, 0xE3, 0x04}));  // 0x0419, 1251
}

// Needs no loaded plug-in: it asks the system's version functions about the DLL's file, where the
// test above parses the resource of the loaded module itself.
TEST(Version, FileVersionInfoReportsTheVersionStringsAndTranslation) {
  std::vector<char> info = FileVersionInfo();
  ASSERT_FALSE(info.empty()) << "no version information, error " << GetLastError();

  const VS_FIXEDFILEINFO* fixed = FixedFileInfo(info);
  ASSERT_NE(fixed, nullptr) << "no fixed version information of its size";
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Two 16-bit numbers to a DWORD, the first in the high half: version 1, 2, 3, 4 gives 0x00010002
  // here and 0x00030004 below.
  const DWORD version_ms = static_cast<DWORD>(kVersion[0]) << 16 | kVersion[1];
  const DWORD version_ls = static_cast<DWORD>(kVersion[2]) << 16 | kVersion[3];
  EXPECT_EQ(fixed->dwFileVersionMS, version_ms);
  EXPECT_EQ(fixed->dwFileVersionLS, version_ls);
  EXPECT_EQ(fixed->dwProductVersionMS, version_ms);
  EXPECT_EQ(fixed->dwProductVersionLS, version_ls);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0u);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);

  for (const VersionString& s : kVersionStrings) {
    const char* text = VersionText(info, s.key);
    ASSERT_NE(text, nullptr) << s.key;
    EXPECT_STREQ(text, s.value) << s.key;
  }

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length));
  // Four bytes are exactly one pair of language and code page; this must hold before the two words
  // are read.
  ASSERT_EQ(length, 4u);
  const WORD* pair = static_cast<const WORD*>(value);
  EXPECT_EQ(pair[0], 0x0419);
  EXPECT_EQ(pair[1], 1251);
}

TEST_F(TemplateOracleTest, StringTableHoldsEveryTextAndNothingElse) {
  char buffer[1024];
  // Gathers the identifiers checked here, so that the sweep below can pass them over.
  std::set<UINT> listed;
  for (const StringSpec& s : kStrings) {
    listed.insert(s.id);
    // Filled with a byte other than NUL, so that the terminator found below must have been written
    // by this call and is not left from an earlier string.
    memset(buffer, 'x', sizeof buffer);
    int length = LoadStringA(reader.module(), s.id, buffer, sizeof buffer);
    // LoadStringA returns the length without the NUL and 0 for a string that is not there, so a
    // missing string compares as empty and fails against its text.
    EXPECT_EQ(std::string(buffer, length > 0 ? length : 0), s.text) << "string " << s.id;
    EXPECT_EQ(buffer[length > 0 ? length : 0], '\0') << "string " << s.id;
  }
  // Every other identifier of the blocks that hold them is empty.
  for (UINT id = IDS_MESSAGE_TITLE / 16 * 16; id < IDS_GOTO_END / 16 * 16 + 16; ++id) {
    // The sweep covers whole blocks: with a first identifier of 18 and a last of 37 it would run
    // from 16 up to 47.
    if (listed.count(id)) continue;
    // 0 means no text under this identifier; the buffer's content does not matter here.
    EXPECT_EQ(LoadStringA(reader.module(), id, buffer, sizeof buffer), 0) << "string " << id;
  }
}

}  // namespace
