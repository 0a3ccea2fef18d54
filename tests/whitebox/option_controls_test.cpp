// An integer option's edit field, run by the Options dialog's own code for an option's controls:
// it takes digits only, as many as the range's longest number has, shows the value, and gives
// back what it holds brought into the range. On the integers of the tests' table, in edit fields
// of the test's own window (the template's dialog has no integer).
#include "options/option_controls.h"

#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "tests/support/test_option_table.h"

namespace {

const char* const kIntegers[] = {"WIDTH", "LEVEL", "LIMIT"};

// A window with an edit field for each integer, as the dialog template makes it, readied as the
// Options dialog readies its controls.
class IntegerField : public testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 100, NULL, NULL, NULL, NULL);
    ASSERT_NE(window_, nullptr);
    for (const char* name : kIntegers) {
      const OptionSpec& option = TestOption(name);
      HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(option.controls[0]));
      ASSERT_NE(CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 300, 20,
                                window_, id, NULL, NULL),
                nullptr);
      PrepareControls(window_, option);
    }
  }

  void TearDown() override {
    if (window_ != NULL) DestroyWindow(window_);
  }

  HWND Edit(const OptionSpec& option) { return GetDlgItem(window_, option.controls[0]); }

  std::string Text(const OptionSpec& option) {
    char text[64];
    return std::string(text, GetWindowTextA(Edit(option), text, sizeof text));
  }

  // Each character as a key press gives it, which is what ES_NUMBER filters.
  void Type(const OptionSpec& option, const std::string& keys) {
    for (char key : keys) SendMessageA(Edit(option), WM_CHAR, static_cast<unsigned char>(key), 0);
  }

  HWND window_ = NULL;
};

TEST_F(IntegerField, TakesDigitsOnlyAsManyAsTheLongestNumberHas) {
  const struct {
    const char* option;
    const char* kept;
  } cases[] = {{"WIDTH", "123"}, {"LEVEL", "1"}, {"LIMIT", "123456789"}};
  for (const auto& c : cases) {
    const OptionSpec& option = TestOption(c.option);
    SCOPED_TRACE(c.option);
    EXPECT_NE(GetWindowLongA(Edit(option), GWL_STYLE) & ES_NUMBER, 0);
    EXPECT_EQ(SendMessageA(Edit(option), EM_GETLIMITTEXT, 0, 0),
              static_cast<LRESULT>(LongestField(option) - 1));
    Type(option, "1a2-3 4+5.6x7,8e9 0");
    EXPECT_EQ(Text(option), c.kept);
  }
}

TEST_F(IntegerField, ShowsTheValue) {
  const struct {
    const char* option;
    int32_t number;
    const char* shown;
  } cases[] = {{"WIDTH", 72, "72"}, {"LEVEL", 0, "0"}, {"LIMIT", kLargestInteger, "999999999"}};
  for (const auto& c : cases) {
    OptionValue value = {};
    value.number = c.number;
    ValueToControls(window_, TestOption(c.option), value);
    EXPECT_EQ(Text(TestOption(c.option)), c.shown) << c.option;
  }
}

// What the field holds, typed or pasted (a paste is not filtered), read back.
TEST_F(IntegerField, GivesBackANumberInTheRangeOrTheDefault) {
  const struct {
    const char* option;
    const char* text;
    int32_t number;
  } cases[] = {
      {"WIDTH", "150", 150},
      {"WIDTH", "0150", 150},
      {"WIDTH", "20", 20},
      {"WIDTH", "200", 200},
      {"WIDTH", "5", 20},
      {"WIDTH", "999", 200},
      {"WIDTH", "", 72},
      {"WIDTH", "wide", 72},
      {"LEVEL", "9", 9},
      {"LEVEL", "", 0},
      {"LIMIT", "1", 1},
      {"LIMIT", "0", 1},
      {"LIMIT", "999999999", kLargestInteger},
      {"LIMIT", "4000000000", kLargestInteger},
  };
  for (const auto& c : cases) {
    const OptionSpec& option = TestOption(c.option);
    SetWindowTextA(Edit(option), c.text);
    OptionValue value;
    memset(&value, 0x55, sizeof value);
    ControlsToValue(window_, option, &value);
    EXPECT_EQ(value.number, c.number) << c.option << " " << testing::PrintToString(c.text);
  }
}

}  // namespace
