// Reading and writing the stored form of the options, on bytes alone: the rules of each kind of
// option for any option table, and the template's own four options byte for byte.
#include "options/option_codec.h"

#include <gtest/gtest.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "options/options_dialog_texts.h"
#include "tests/support/template_options.h"

namespace {

// The stored form as ParseOptionText gets it: always kOptionValuesSize bytes. The content goes
// over zeros, so each field it does not give reads as empty. It must fit, because the copy checks
// no length: 268 bytes fill the buffer to its last byte.
struct Buffer {
  char bytes[kOptionValuesSize];
  explicit Buffer(const std::string& content = std::string()) {
    memset(bytes, 0, sizeof bytes);
    memcpy(bytes, content.data(), content.size());
  }
};

// The fields one after the other, each with its NUL.
std::string Fields(std::initializer_list<std::string> fields) {
  std::string bytes;
  // The char '\0' adds a real NUL byte; the string literal "\0" would add nothing.
  for (const std::string& field : fields) bytes += field + '\0';
  return bytes;
}

OptionState Parse(const Buffer& buffer) {
  OptionState state;
  // The fill is neither zero nor a plausible option value, so a value that the parse forgets to
  // set shows up instead of passing for a default.
  memset(&state, 0x55, sizeof state);
  ParseOptionText(buffer.bytes, &state);
  return state;
}

// ---- Any option table ----

// The stored form with every field empty but `field` (from 1), which holds `text`.
std::string OneField(int32_t field, const std::string& text) {
  // With four fields, field 2 and the text "1", this gives NUL, '1', NUL, NUL, NUL: five bytes,
  // one NUL for each field.
  std::string bytes;
  for (int32_t f = 1; f <= kOptionCount; ++f) bytes += (f == field ? text : "") + '\0';
  return bytes;
}

// An empty field is no valid value of a numeric kind, so those fall back to default_value. A text
// option has no such fallback and stays empty.
TEST(OptionTable, ZeroedBufferGivesEachOptionsDefault) {
  OptionState s = Parse(Buffer());
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    SCOPED_TRACE(option.name);
    if (option.kind == OptionKind::kText) {
      EXPECT_STREQ(s.values[field - 1].text, "");
    } else {
      EXPECT_EQ(s.values[field - 1].number, option.default_value);
    }
  }
}

// The cases are built from each row's own default and item count, so the test follows the option
// table when its rows change.
TEST(OptionTable, EachFieldIsReadByTheRuleOfItsKind) {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    SCOPED_TRACE(option.name);
    struct Case {
      std::string text;
      int32_t number;
    };
    std::vector<Case> cases;
    switch (option.kind) {
      case OptionKind::kText:
        // This continues the loop over the fields, not the switch: a text has no number to
        // compare.
        continue;
      case OptionKind::kRadioPair:
        // A radio value must match exactly. "01" and " 1" would both be 1 if read as numbers, yet
        // they give the default.
        cases = {{"1", 1},
                 {"2", 2},
                 {"01", option.default_value},
                 {" 1", option.default_value},
                 {"3", option.default_value}};
        break;
      case OptionKind::kCheckBox:
        cases = {{"ON", 1},
                 {"OFF", 0},
                 {"on", option.default_value},
                 {"ON ", option.default_value},
                 {"1", option.default_value}};
        break;
      case OptionKind::kList:
        // List numbers are read leniently: leading blanks, a plus sign and trailing characters are
        // accepted, so " +1x" is item 1.
        for (int32_t i = 0; i < option.item_count; ++i) {
          cases.push_back({std::to_string(i), i});
          cases.push_back({" +" + std::to_string(i) + "x", i});
        }
        // The item count is the first index past the end: with three items "2" is the last that is
        // kept, and "3" gives the default.
        cases.push_back({std::to_string(option.item_count), option.default_value});
        cases.push_back({"-1", option.default_value});
        cases.push_back({"x", option.default_value});
        cases.push_back({"99999999999999999999999999", option.default_value});
        break;
    }
    for (const Case& c : cases) {
      OptionState s = Parse(Buffer(OneField(field, c.text)));
      EXPECT_EQ(s.values[field - 1].number, c.number) << testing::PrintToString(c.text);
    }
  }
}

// Every state the options can take, the text at its longest, one after the other.
std::vector<OptionState> EveryState() {
  // The starting state has the lowest value of each option: 0 for check boxes and lists, 1 for a
  // radio pair, which has no 0. The zeroed state also supplies the NUL behind the longest text.
  OptionState first = {};
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    if (option.kind == OptionKind::kText) {
      memset(first.values[field - 1].text, 'z', kOptionTextSize - 1);
    } else if (option.kind == OptionKind::kRadioPair) {
      first.values[field - 1].number = 1;
    }
  }
  std::vector<OptionState> states = {first};
  // Each pass multiplies the list by the number of values of one field. The template's options
  // give 1 state, then 2 with the radio pair, 4 with the check box and 12 with the three list
  // items. A text adds none, as its `last` stays 0.
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    int32_t last = 0;
    if (option.kind == OptionKind::kRadioPair) last = 2;
    if (option.kind == OptionKind::kCheckBox) last = 1;
    if (option.kind == OptionKind::kList) last = option.item_count - 1;
    // New states are gathered apart, since growing `states` inside the loop over it would
    // invalidate the loop's iterators.
    std::vector<OptionState> more;
    for (const OptionState& s : states) {
      // Only earlier fields have been varied so far, so every state here still holds this field's
      // lowest value, and counting up from it makes no duplicates.
      for (int32_t n = s.values[field - 1].number + 1; n <= last; ++n) {
        OptionState next = s;
        next.values[field - 1].number = n;
        more.push_back(next);
      }
    }
    states.insert(states.end(), more.begin(), more.end());
  }
  return states;
}

TEST(OptionTable, ParseAfterStoreGivesEveryStateBackWithinTheLongestForm) {
  std::vector<OptionState> states = EveryState();
  ASSERT_GT(states.size(), 1u);
  for (const OptionState& s : states) {
    Buffer b;
    // A filler other than NUL keeps the field ends that the store writes distinct from what was
    // there, and shows any byte written too far.
    memset(b.bytes, 0x7F, sizeof b.bytes);
    StoreOptionText(s, b.bytes);
    // The fields and their NULs, then the bytes that were there before.
    size_t end = 0;
    // Steps over one NUL-ended field at a time, so `end` becomes the number of bytes that the
    // store wrote.
    for (int32_t field = 1; field <= kOptionCount; ++field) end += strlen(b.bytes + end) + 1;
    ASSERT_LE(end, LongestStoredForm());
    for (size_t i = end; i < kOptionValuesSize; ++i) ASSERT_EQ(b.bytes[i], 0x7F) << "byte " << i;
    OptionState back = Parse(b);
    for (int32_t field = 1; field <= kOptionCount; ++field) {
      // Text and number are compared for options of every kind, so the fill that Parse puts in
      // first must not show through in either.
      EXPECT_STREQ(back.values[field - 1].text, s.values[field - 1].text);
      EXPECT_EQ(back.values[field - 1].number, s.values[field - 1].number);
    }
  }
}

TEST(OptionTable, NamesAreTheFieldsOrderWithoutRepeats) {
  std::vector<std::string> names;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const std::string name = OptionOfField(field).name;
    // The lookup goes by field number, which need not be the row's place in the table.
    EXPECT_EQ(OptionOfField(field).field, field) << name;
    for (const std::string& earlier : names) EXPECT_NE(name, earlier);
    names.push_back(name);
  }
}

// ---- The template's four options, byte for byte ----

bool TableIsTheTemplates() {
  // Rebuilds the list of names with its closing empty name and compares all its bytes, NULs
  // included. Only names and their order count: a table with the same names but other defaults
  // still runs the tests below, and fails them.
  std::string names;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    names += std::string(OptionOfField(field).name) + '\0';
  }
  return names + '\0' == TemplateOptionNames();
}

class OptionCodec : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running at all.
    if (!TableIsTheTemplates()) GTEST_SKIP() << kNotTheTemplatesOptions;
  }
};

// The template's fields by name.
const char* EditText(const OptionState& s) { return s.values[kEditField].text; }
int32_t Radio(const OptionState& s) { return s.values[kRadioField].number; }
int32_t Check(const OptionState& s) { return s.values[kCheckField].number; }
int32_t Combo(const OptionState& s) { return s.values[kListField].number; }

OptionState TemplateState(const char* edit_text, int32_t radio, int32_t check, int32_t combo) {
  OptionState s = {};
  // Copying one byte less than the field holds leaves the last zero in place, so even a text that
  // is too long ends with a NUL.
  strncpy(s.values[kEditField].text, edit_text, kOptionTextSize - 1);
  s.values[kRadioField].number = radio;
  s.values[kCheckField].number = check;
  s.values[kListField].number = combo;
  return s;
}

TEST_F(OptionCodec, ZeroedBufferGivesTheDefaults) {
  OptionState s = Parse(Buffer());
  EXPECT_STREQ(EditText(s), "");
  EXPECT_EQ(Radio(s), 2);
  EXPECT_EQ(Check(s), 0);
  EXPECT_EQ(Combo(s), 0);
}

TEST_F(OptionCodec, ParsesEachField) {
  // An unusable radio value gives 2 and an unusable check box value 0, the template's defaults.
  // The list takes one sign at most: "+1" is 1, but "+-1" has no digit behind its first sign and
  // gives 0.
  struct Case {
    std::string fields;
    const char* edit_text;
    int32_t radio_choice, check_state, combo_index;
  } cases[] = {
      {Fields({"x", "1", "ON", "1"}), "x", 1, 1, 1},
      {Fields({"", "01", "on", "2"}), "", 2, 0, 2},
      {Fields({"", " 1", "OFF", " 2"}), "", 2, 0, 2},
      {Fields({"", "2", "ON ", "2x"}), "", 2, 0, 2},
      {Fields({"", "", "", "-1"}), "", 2, 0, 0},
      {Fields({"", "", "", "3"}), "", 2, 0, 0},
      {Fields({"", "", "", "+1"}), "", 2, 0, 1},
      {Fields({"", "", "", "\t\r\n\v\f 1"}), "", 2, 0, 1},
      {Fields({"", "", "", "-0"}), "", 2, 0, 0},
      {Fields({"", "", "", "+-1"}), "", 2, 0, 0},
  };
  for (const Case& c : cases) {
    OptionState s = Parse(Buffer(c.fields));
    // PrintToString shows the embedded NULs; printed as a C string, the fields would end at the
    // first one.
    SCOPED_TRACE(testing::PrintToString(c.fields));
    EXPECT_STREQ(EditText(s), c.edit_text);
    EXPECT_EQ(Radio(s), c.radio_choice);
    EXPECT_EQ(Check(s), c.check_state);
    EXPECT_EQ(Combo(s), c.combo_index);
  }
}

TEST_F(OptionCodec, ListNumberIsKeptOnlyWithinItsRange) {
  // "20" and "12" would pass for 2 if only the first or the last digit counted. Leading zeros do
  // no harm, so it is the value that decides and not the number of digits.
  struct Case {
    const char* field;
    int32_t combo_index;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"2", 2},
      {"3", 0},
      {"20", 0},
      {"21", 0},
      {"12", 0},
      // Far more digits than 32 bits hold: out of range, so 0, with no overflow.
      {"99999999999999999999999999", 0},
      {"20000000000000000000000000", 0},
      {"00000000000000000000000002", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Combo(Parse(Buffer(Fields({"", "", "", c.field})))), c.combo_index) << c.field;
  }
}

TEST_F(OptionCodec, LongFirstFieldIsCutButLaterFieldsAreStillRead) {
  // 260 letters and 8 bytes of further fields fill the buffer exactly. The reader must skip to the
  // NUL after cutting at 255: starting field 2 at the cut would read "qqqqq" and shift every later
  // field.
  std::string fields = std::string(260, 'q') + Fields({"", "1", "ON", "1"});
  ASSERT_EQ(fields.size(), 268u);
  OptionState s = Parse(Buffer(fields));
  EXPECT_EQ(std::string(EditText(s)), std::string(255, 'q'));
  EXPECT_EQ(Radio(s), 1);
  EXPECT_EQ(Check(s), 1);
  EXPECT_EQ(Combo(s), 1);
}

TEST_F(OptionCodec, BufferWithoutEnoughNulsIsReadWithinItsEnd) {
  // No NUL at all: field 1 is cut to 255 characters and the other fields are empty.
  Buffer full;
  memset(full.bytes, '1', sizeof full.bytes);
  OptionState s = Parse(full);
  EXPECT_EQ(std::string(EditText(s)), std::string(255, '1'));
  EXPECT_EQ(Radio(s), 2);
  EXPECT_EQ(Check(s), 0);
  EXPECT_EQ(Combo(s), 0);

  // The fourth field runs to the last byte: it ends there, as if a NUL followed.
  Buffer tail;
  memset(tail.bytes, '2', sizeof tail.bytes);
  // Fields 1 to 3 are empty, so field 4 starts at byte 3 and has the remaining 265 bytes.
  tail.bytes[0] = tail.bytes[1] = tail.bytes[2] = '\0';
  tail.bytes[kOptionValuesSize - 1] = '1';
  s = Parse(tail);
  EXPECT_EQ(Combo(s), 0);  // 265 digits: out of range
  // Blanks replace all of field 4 but its last byte, the '1' set above. The result 1 therefore
  // proves that the buffer's last byte is read.
  memset(tail.bytes + 3, ' ', kOptionValuesSize - 4);
  s = Parse(tail);
  EXPECT_EQ(Combo(s), 1);

  // Field 3 ends with the buffer: "ON" as its last two bytes counts, and field 4 is empty.
  Buffer three;
  memset(three.bytes, 'x', sizeof three.bytes);
  // The three fields take 6 bytes; copying 5 drops the NUL behind "ON". The 263 letters before
  // them are field 1, again cut to 255.
  memcpy(three.bytes + kOptionValuesSize - 5, Fields({"", "1", "ON"}).data(), 5);
  s = Parse(three);
  EXPECT_EQ(std::string(EditText(s)), std::string(255, 'x'));
  EXPECT_EQ(Radio(s), 1);
  EXPECT_EQ(Check(s), 1);
  EXPECT_EQ(Combo(s), 0);
}

TEST_F(OptionCodec, StoresTheDocumentedBytes) {
  OptionState s = TemplateState("abc", 1, 1, 2);
  Buffer b;
  StoreOptionText(s, b.bytes);
  // The store writes 11 bytes; the twelfth, matched by the empty last field, is a zero the buffer
  // already had. With "OFF" both counts are one higher.
  EXPECT_EQ(std::string(b.bytes, 12), Fields({"abc", "1", "ON", "2", ""}));

  s.values[kCheckField].number = 0;
  StoreOptionText(s, b.bytes);
  EXPECT_EQ(std::string(b.bytes, 13), Fields({"abc", "1", "OFF", "2", ""}));
}

TEST_F(OptionCodec, StoreLeavesOldBytesBehindTheFourthNul) {
  Buffer b(Fields({"abcdef", "1", "ON", "2"}));
  OptionState s = TemplateState("ab", 2, 0, 0);
  StoreOptionText(s, b.bytes);
  // The new form takes 11 bytes where the old one took 14. The three left over are the NUL behind
  // the old "ON", then '2' and its NUL. The parse below must give list item 0 and not that old 2.
  EXPECT_EQ(std::string(b.bytes, 14), Fields({"ab", "2", "OFF", "0", "", "2"}));
  OptionState back = Parse(b);
  EXPECT_STREQ(EditText(back), "ab");
  EXPECT_EQ(Radio(back), 2);
  EXPECT_EQ(Check(back), 0);
  EXPECT_EQ(Combo(back), 0);
}

TEST_F(OptionCodec, ParseAfterStoreGivesTheStateBack) {
  std::string longest(255, 'z');
  for (int radio = 1; radio <= 2; ++radio) {
    for (int check = 0; check <= 1; ++check) {
      for (int combo = 0; combo <= 2; ++combo) {
        OptionState s = TemplateState(longest.c_str(), radio, check, combo);
        Buffer b;
        memset(b.bytes, 0x7F, sizeof b.bytes);
        StoreOptionText(s, b.bytes);
        // The longest stored form takes 264 bytes; the rest is untouched.
        EXPECT_EQ(b.bytes[check ? 262 : 263], '\0');
        EXPECT_EQ(b.bytes[264], 0x7F);
        OptionState back = Parse(b);
        EXPECT_STREQ(EditText(back), EditText(s));
        EXPECT_EQ(Radio(back), radio);
        EXPECT_EQ(Check(back), check);
        EXPECT_EQ(Combo(back), combo);
      }
    }
  }
}

// The Options dialog's text table that the option table builds: the template's 17 integers, in
// the order its texts have always been set.
TEST_F(OptionCodec, OptionsDialogTextsAreTheTemplates) {
  const std::vector<int32_t> want = {-1,   1026, 1100, 1020, 1101, 1021, 1102, 1022, 103,
                                     1023, 104,  1024, 101,  1025, 2,    1027, 0};
  // Copies as many integers as `want` holds, so the table must have at least 17. The closing 0 is
  // compared as well.
  EXPECT_EQ(std::vector<int32_t>(OptionsDialogTexts, OptionsDialogTexts + want.size()), want);
}

}  // namespace
