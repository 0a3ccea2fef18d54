// Reading and writing the stored form of the options, on bytes alone.
#include "options/option_codec.h"

#include <gtest/gtest.h>
#include <string.h>

#include <initializer_list>
#include <string>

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

OptionState Parse(const Buffer& buffer) {
  OptionState state;
  memset(&state, 0x55, sizeof state);
  ParseOptionText(buffer.bytes, &state);
  return state;
}

TEST(OptionCodec, ZeroedBufferGivesTheDefaults) {
  OptionState s = Parse(Buffer());
  EXPECT_STREQ(s.edit_text, "");
  EXPECT_EQ(s.radio_choice, 2);
  EXPECT_EQ(s.check_state, 0);
  EXPECT_EQ(s.combo_index, 0);
}

TEST(OptionCodec, ParsesEachField) {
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
    EXPECT_STREQ(s.edit_text, c.edit_text);
    EXPECT_EQ(s.radio_choice, c.radio_choice);
    EXPECT_EQ(s.check_state, c.check_state);
    EXPECT_EQ(s.combo_index, c.combo_index);
  }
}

TEST(OptionCodec, ListNumberIsKeptOnlyWithinItsRange) {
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
    EXPECT_EQ(Parse(Buffer(Fields({"", "", "", c.field}))).combo_index, c.combo_index) << c.field;
  }
}

TEST(OptionCodec, LongFirstFieldIsCutButLaterFieldsAreStillRead) {
  std::string fields = std::string(260, 'q') + Fields({"", "1", "ON", "1"});
  ASSERT_EQ(fields.size(), 268u);
  OptionState s = Parse(Buffer(fields));
  EXPECT_EQ(std::string(s.edit_text), std::string(255, 'q'));
  EXPECT_EQ(s.radio_choice, 1);
  EXPECT_EQ(s.check_state, 1);
  EXPECT_EQ(s.combo_index, 1);
}

TEST(OptionCodec, BufferWithoutEnoughNulsIsReadWithinItsEnd) {
  // No NUL at all: field 1 is cut to 255 characters and the other fields are empty.
  Buffer full;
  memset(full.bytes, '1', sizeof full.bytes);
  OptionState s = Parse(full);
  EXPECT_EQ(std::string(s.edit_text), std::string(255, '1'));
  EXPECT_EQ(s.radio_choice, 2);
  EXPECT_EQ(s.check_state, 0);
  EXPECT_EQ(s.combo_index, 0);

  // The fourth field runs to the last byte: it ends there, as if a NUL followed.
  Buffer tail;
  memset(tail.bytes, '2', sizeof tail.bytes);
  tail.bytes[0] = tail.bytes[1] = tail.bytes[2] = '\0';
  tail.bytes[kOptionValuesSize - 1] = '1';
  s = Parse(tail);
  EXPECT_EQ(s.combo_index, 0);  // 265 digits: out of range
  memset(tail.bytes + 3, ' ', kOptionValuesSize - 4);
  s = Parse(tail);
  EXPECT_EQ(s.combo_index, 1);

  // Field 3 ends with the buffer: "ON" as its last two bytes counts, and field 4 is empty.
  Buffer three;
  memset(three.bytes, 'x', sizeof three.bytes);
  memcpy(three.bytes + kOptionValuesSize - 5, Fields({"", "1", "ON"}).data(), 5);
  s = Parse(three);
  EXPECT_EQ(std::string(s.edit_text), std::string(255, 'x'));
  EXPECT_EQ(s.radio_choice, 1);
  EXPECT_EQ(s.check_state, 1);
  EXPECT_EQ(s.combo_index, 0);
}

TEST(OptionCodec, StoresTheDocumentedBytes) {
  OptionState s = {"abc", 1, 1, 2};
  Buffer b;
  StoreOptionText(s, b.bytes);
  EXPECT_EQ(std::string(b.bytes, 12), Fields({"abc", "1", "ON", "2", ""}));

  s.check_state = 0;
  StoreOptionText(s, b.bytes);
  EXPECT_EQ(std::string(b.bytes, 13), Fields({"abc", "1", "OFF", "2", ""}));
}

TEST(OptionCodec, StoreLeavesOldBytesBehindTheFourthNul) {
  Buffer b(Fields({"abcdef", "1", "ON", "2"}));
  OptionState s = {"ab", 2, 0, 0};
  StoreOptionText(s, b.bytes);
  EXPECT_EQ(std::string(b.bytes, 14), Fields({"ab", "2", "OFF", "0", "", "2"}));
  OptionState back = Parse(b);
  EXPECT_STREQ(back.edit_text, "ab");
  EXPECT_EQ(back.radio_choice, 2);
  EXPECT_EQ(back.check_state, 0);
  EXPECT_EQ(back.combo_index, 0);
}

TEST(OptionCodec, ParseAfterStoreGivesTheStateBack) {
  std::string longest(255, 'z');
  for (int radio = 1; radio <= 2; ++radio) {
    for (int check = 0; check <= 1; ++check) {
      for (int combo = 0; combo <= 2; ++combo) {
        OptionState s = {};
        memcpy(s.edit_text, longest.c_str(), longest.size() + 1);
        s.radio_choice = radio;
        s.check_state = check;
        s.combo_index = combo;
        Buffer b;
        memset(b.bytes, 0x7F, sizeof b.bytes);
        StoreOptionText(s, b.bytes);
        // The longest stored form takes 264 bytes; the rest is untouched.
        EXPECT_EQ(b.bytes[check ? 262 : 263], '\0');
        EXPECT_EQ(b.bytes[264], 0x7F);
        OptionState back = Parse(b);
        EXPECT_STREQ(back.edit_text, s.edit_text);
        EXPECT_EQ(back.radio_choice, radio);
        EXPECT_EQ(back.check_state, check);
        EXPECT_EQ(back.combo_index, combo);
      }
    }
  }
}

}  // namespace
