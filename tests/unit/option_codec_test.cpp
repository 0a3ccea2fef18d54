// Reading and writing the stored form of the options, on bytes alone: the rules of each kind of
// option for any option table (the plug-in's and the tests' own, which has integers), the integer
// kind's range, and the template's own four options byte for byte.
#include "options/option_codec.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "options/options_dialog_texts.h"
#include "tests/support/template_options.h"
#include "tests/support/test_option_table.h"

namespace {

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
  for (const std::string& field : fields) bytes += field + '\0';
  return bytes;
}

// The plug-in's options, read from `buffer`.
OptionState Parse(const Buffer& buffer) {
  OptionState state;
  memset(&state, 0x55, sizeof state);
  ParseOptionText(buffer.bytes, &state);
  return state;
}

// ---- Any option table: the plug-in's, and one with integers ----

const OptionTable kTables[] = {kPluginOptions, kTestOptions};

std::vector<OptionValue> Parse(const OptionTable& table, const Buffer& buffer) {
  std::vector<OptionValue> values(static_cast<size_t>(table.count));
  memset(values.data(), 0x55, values.size() * sizeof(OptionValue));
  ParseOptionText(table, buffer.bytes, values.data());
  return values;
}

// The stored form with every field empty but `field` (from 1), which holds `text`.
std::string OneField(const OptionTable& table, int32_t field, const std::string& text) {
  std::string bytes;
  for (int32_t f = 1; f <= table.count; ++f) bytes += (f == field ? text : "") + '\0';
  return bytes;
}

TEST(OptionTable, ZeroedBufferGivesEachOptionsDefault) {
  for (const OptionTable& table : kTables) {
    std::vector<OptionValue> s = Parse(table, Buffer());
    for (int32_t field = 1; field <= table.count; ++field) {
      const OptionSpec& option = OptionOfField(table, field);
      SCOPED_TRACE(option.name);
      if (option.kind == OptionKind::kText) {
        EXPECT_STREQ(s[field - 1].text, "");
      } else {
        EXPECT_EQ(s[field - 1].number, option.default_value);
      }
    }
  }
}

TEST(OptionTable, EachFieldIsReadByTheRuleOfItsKind) {
  for (const OptionTable& table : kTables) {
    for (int32_t field = 1; field <= table.count; ++field) {
      const OptionSpec& option = OptionOfField(table, field);
      SCOPED_TRACE(option.name);
      struct Case {
        std::string text;
        int32_t number;
      };
      std::vector<Case> cases;
      switch (option.kind) {
        case OptionKind::kText:
          continue;
        case OptionKind::kRadioPair:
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
          for (int32_t i = 0; i < option.item_count; ++i) {
            cases.push_back({std::to_string(i), i});
            cases.push_back({" +" + std::to_string(i) + "x", i});
          }
          cases.push_back({std::to_string(option.item_count), option.default_value});
          cases.push_back({"-1", option.default_value});
          cases.push_back({"x", option.default_value});
          cases.push_back({"99999999999999999999999999", option.default_value});
          break;
        case OptionKind::kInteger:
          cases = {{std::to_string(option.min), option.min},
                   {std::to_string(option.max), option.max},
                   {" +" + std::to_string(option.max) + "x", option.max},
                   {std::to_string(option.max + int64_t{1}), option.default_value},
                   {"-1", option.default_value},
                   {"x", option.default_value},
                   {"99999999999999999999999999", option.default_value}};
          if (option.min > 0)
            cases.push_back({std::to_string(option.min - 1), option.default_value});
          break;
      }
      for (const Case& c : cases) {
        std::vector<OptionValue> s = Parse(table, Buffer(OneField(table, field, c.text)));
        EXPECT_EQ(s[field - 1].number, c.number) << testing::PrintToString(c.text);
      }
    }
  }
}

// The numbers an option takes in the states below: all of a radio pair's, a check box's and a
// list's, an integer's ends and default.
std::vector<int32_t> Numbers(const OptionSpec& option) {
  switch (option.kind) {
    case OptionKind::kText:
      return {0};
    case OptionKind::kRadioPair:
      return {1, 2};
    case OptionKind::kCheckBox:
      return {0, 1};
    case OptionKind::kList: {
      std::vector<int32_t> items;
      for (int32_t i = 0; i < option.item_count; ++i) items.push_back(i);
      return items;
    }
    case OptionKind::kInteger:
      return {option.min, option.default_value, option.max};
  }
  return {};  // no other kind: the switch names every one
}

// Every combination of those numbers, each text at its longest.
std::vector<std::vector<OptionValue>> EveryState(const OptionTable& table) {
  std::vector<OptionValue> first(static_cast<size_t>(table.count));
  for (int32_t field = 1; field <= table.count; ++field) {
    if (OptionOfField(table, field).kind == OptionKind::kText) {
      memset(first[field - 1].text, 'z', kOptionTextSize - 1);
    }
  }
  std::vector<std::vector<OptionValue>> states = {first};
  for (int32_t field = 1; field <= table.count; ++field) {
    std::vector<std::vector<OptionValue>> more;
    for (const std::vector<OptionValue>& s : states) {
      for (int32_t number : Numbers(OptionOfField(table, field))) {
        more.push_back(s);
        more.back()[field - 1].number = number;
      }
    }
    states = more;
  }
  return states;
}

TEST(OptionTable, ParseAfterStoreGivesEveryStateBackWithinTheLongestForm) {
  for (const OptionTable& table : kTables) {
    std::vector<std::vector<OptionValue>> states = EveryState(table);
    ASSERT_GT(states.size(), 1u);
    for (const std::vector<OptionValue>& s : states) {
      Buffer b;
      memset(b.bytes, 0x7F, sizeof b.bytes);
      StoreOptionText(table, s.data(), b.bytes);
      // The fields and their NULs, then the bytes that were there before.
      size_t end = 0;
      for (int32_t field = 1; field <= table.count; ++field) end += strlen(b.bytes + end) + 1;
      ASSERT_LE(end, LongestStoredForm(table));
      for (size_t i = end; i < kOptionValuesSize; ++i) ASSERT_EQ(b.bytes[i], 0x7F) << "byte " << i;
      std::vector<OptionValue> back = Parse(table, b);
      for (int32_t field = 1; field <= table.count; ++field) {
        SCOPED_TRACE(OptionOfField(table, field).name);
        EXPECT_STREQ(back[field - 1].text, s[field - 1].text);
        EXPECT_EQ(back[field - 1].number, s[field - 1].number);
      }
    }
  }
}

TEST(OptionTable, NamesAreTheFieldsOrderWithoutRepeats) {
  for (const OptionTable& table : kTables) {
    std::vector<std::string> names;
    for (int32_t field = 1; field <= table.count; ++field) {
      const std::string name = OptionOfField(table, field).name;
      EXPECT_EQ(OptionOfField(table, field).field, field) << name;
      for (const std::string& earlier : names) EXPECT_NE(name, earlier);
      names.push_back(name);
    }
  }
}

// ---- The integer kind, on the test table's integers ----

// The field of `name` in the stored form `bytes`.
std::string FieldOf(const char* bytes, const char* name) {
  const char* field = bytes;
  for (int32_t f = 1; f < TestOption(name).field; ++f) field += strlen(field) + 1;
  return field;
}

// The test options at their defaults but `name`, which holds `number`, stored.
Buffer StoredWith(const char* name, int32_t number) {
  std::vector<OptionValue> s = Parse(kTestOptions, Buffer());
  s[TestOption(name).field - 1].number = number;
  Buffer b;
  StoreOptionText(kTestOptions, s.data(), b.bytes);
  return b;
}

TEST(IntegerOption, FieldIsReadWithinItsRangeElseAsTheDefault) {
  struct Case {
    const char* option;
    std::string field;
    int32_t number;
  } cases[] = {
      {"WIDTH", "20", 20},
      {"WIDTH", "200", 200},
      {"WIDTH", "0150", 150},
      {"WIDTH", " \t+150", 150},
      {"WIDTH", "150 columns", 150},
      {"WIDTH", "", 72},
      {"WIDTH", "wide", 72},
      {"WIDTH", "19", 72},
      {"WIDTH", "201", 72},
      {"WIDTH", "0", 72},
      {"WIDTH", "-150", 72},
      {"WIDTH", "1 50", 72},
      {"WIDTH", "99999999999999999999", 72},
      {"LEVEL", "9", 9},
      {"LEVEL", "-0", 0},
      {"LEVEL", "+5", 5},
      {"LEVEL", "10", 0},
      {"LIMIT", "1", 1},
      {"LIMIT", "999999999", 999999999},
      {"LIMIT", "000000000999999999", 999999999},
      {"LIMIT", "0", 1000},
      {"LIMIT", "1000000000", 1000},
      // Past 32 bits, where a number that wrapped would land in the range.
      {"LIMIT", "4294967297", 1000},
      {"LIMIT", "18446744073709551617", 1000},
  };
  for (const Case& c : cases) {
    const OptionSpec& option = TestOption(c.option);
    std::vector<OptionValue> s =
        Parse(kTestOptions, Buffer(OneField(kTestOptions, option.field, c.field)));
    EXPECT_EQ(s[option.field - 1].number, c.number)
        << c.option << " " << testing::PrintToString(c.field);
  }
}

TEST(IntegerOption, StoringBringsTheNumberIntoItsRange) {
  struct Case {
    const char* option;
    int32_t number;
    const char* field;
  } cases[] = {
      {"WIDTH", 72, "72"},
      {"WIDTH", 20, "20"},
      {"WIDTH", 200, "200"},
      {"WIDTH", 19, "20"},
      {"WIDTH", 201, "200"},
      {"WIDTH", -72, "20"},
      {"WIDTH", INT32_MIN, "20"},
      {"WIDTH", INT32_MAX, "200"},
      {"LEVEL", 0, "0"},
      {"LEVEL", -1, "0"},
      {"LEVEL", 10, "9"},
      {"LIMIT", 0, "1"},
      {"LIMIT", 10, "10"},
      {"LIMIT", 999999999, "999999999"},
      {"LIMIT", INT32_MAX, "999999999"},
  };
  for (const Case& c : cases) {
    Buffer b = StoredWith(c.option, c.number);
    EXPECT_EQ(FieldOf(b.bytes, c.option), c.field) << c.option << " " << c.number;
  }
}

// Each number of the two short ranges, and the long one's around each power of ten: stored in
// decimal, at most as long as LongestField says, and read back as it was.
TEST(IntegerOption, EveryNumberComesBackAsStored) {
  std::vector<std::pair<const char*, int32_t>> numbers;
  for (int32_t n = 20; n <= 200; ++n) numbers.push_back({"WIDTH", n});
  for (int32_t n = 0; n <= 9; ++n) numbers.push_back({"LEVEL", n});
  for (int32_t power = 10; power <= 100000000; power *= 10) {
    for (int32_t n : {power - 1, power, power + 1}) numbers.push_back({"LIMIT", n});
  }
  numbers.push_back({"LIMIT", 1});
  numbers.push_back({"LIMIT", kLargestInteger});
  for (const auto& [name, number] : numbers) {
    const OptionSpec& option = TestOption(name);
    Buffer b = StoredWith(name, number);
    const std::string field = FieldOf(b.bytes, name);
    EXPECT_EQ(field, std::to_string(number));
    EXPECT_LE(field.size() + 1, LongestField(option)) << name;
    EXPECT_EQ(Parse(kTestOptions, b)[option.field - 1].number, number) << name;
  }
  // The longest field is the range's end.
  EXPECT_EQ(LongestField(TestOption("WIDTH")), 4u);
  EXPECT_EQ(LongestField(TestOption("LEVEL")), 2u);
  EXPECT_EQ(LongestField(TestOption("LIMIT")), 10u);
}

// ---- The template's four options, byte for byte ----

bool TableIsTheTemplates() {
  std::string names;
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    names += std::string(OptionOfField(field).name) + '\0';
  }
  return names + '\0' == TemplateOptionNames();
}

class OptionCodec : public testing::Test {
 protected:
  void SetUp() override {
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
    SCOPED_TRACE(testing::PrintToString(c.fields));
    EXPECT_STREQ(EditText(s), c.edit_text);
    EXPECT_EQ(Radio(s), c.radio_choice);
    EXPECT_EQ(Check(s), c.check_state);
    EXPECT_EQ(Combo(s), c.combo_index);
  }
}

TEST_F(OptionCodec, ListNumberIsKeptOnlyWithinItsRange) {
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
  tail.bytes[0] = tail.bytes[1] = tail.bytes[2] = '\0';
  tail.bytes[kOptionValuesSize - 1] = '1';
  s = Parse(tail);
  EXPECT_EQ(Combo(s), 0);  // 265 digits: out of range
  memset(tail.bytes + 3, ' ', kOptionValuesSize - 4);
  s = Parse(tail);
  EXPECT_EQ(Combo(s), 1);

  // Field 3 ends with the buffer: "ON" as its last two bytes counts, and field 4 is empty.
  Buffer three;
  memset(three.bytes, 'x', sizeof three.bytes);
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
  EXPECT_EQ(std::string(b.bytes, 12), Fields({"abc", "1", "ON", "2", ""}));

  s.values[kCheckField].number = 0;
  StoreOptionText(s, b.bytes);
  EXPECT_EQ(std::string(b.bytes, 13), Fields({"abc", "1", "OFF", "2", ""}));
}

TEST_F(OptionCodec, StoreLeavesOldBytesBehindTheFourthNul) {
  Buffer b(Fields({"abcdef", "1", "ON", "2"}));
  OptionState s = TemplateState("ab", 2, 0, 0);
  StoreOptionText(s, b.bytes);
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
  EXPECT_EQ(std::vector<int32_t>(OptionsDialogTexts, OptionsDialogTexts + want.size()), want);
}

}  // namespace
