// The plug-in's own state, reached through its code: the module handle, the text positions and
// the option state that every conversion refreshes.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "convert/converter.h"
#include "convert/format_examples.h"
#include "kit/reader/import_patch.h"
#include "options/options.h"
#include "plugin/plugin.h"
#include "tests/support/option_table_support.h"

namespace {

// Calls the plug-in's code directly and checks its globals after each call. The fixture connects
// the plug-in's descriptor to fake host callbacks, and recode_result sets the length that Recode
// reports, so a test chooses the number from which the text positions are derived. These globals
// outlive a test: SetUp resets the fixture's inputs, while a test that changes the module handle
// or the allocation import puts it back itself. Option text goes in through OptionValues, which a
// conversion parses into option_state.
const FormatExample kExample = FormatExamples().front();
const std::string kForeign = ForeignDocuments().front();

// GlobalAlloc as it fails when memory is gone, put under the program's own imports for a while:
// the converter is linked into it.
HGLOBAL WINAPI FailingAlloc(UINT, SIZE_T) { return NULL; }
// The replacement outlasts the call, so a failing function must be followed by a second call that
// puts the real GlobalAlloc back. A count of zero would mean that no import was replaced and no
// failure simulated.
void SetAllocation(void* function) {
  const ImportReplacement replacement = {"GlobalAlloc", function};
  EXPECT_GT(ReplaceImports(GetModuleHandleA(NULL), &replacement, 1), 0);
}

// Negative makes Recode report its input length; zero or more is reported as it stands, whatever
// the input.
int32_t recode_result;
int32_t WINAPI DetectCode(const char*, int32_t) { return 1251; }
int32_t WINAPI Recode(const char*, int32_t length, char*, int32_t) {
  return recode_result >= 0 ? recode_result : length;
}

class ConverterState : public testing::Test {
 protected:
  void SetUp() override {
    PluginDescriptor* d = Tarnivel_Plugin_Entry();
    d->text_code = &text_code;
    d->HostDetectCode = DetectCode;
    d->HostRecode = Recode;
    recode_result = -1;
    text_positions = TextPositions();
  }

  // Returns the result code alone; a text block handed over by the conversion is released here,
  // whatever that code is.
  int32_t Convert(const std::string& data, uint32_t tab_width = kExample.tab_width) {
    char* text = NULL;
    int32_t length = 0;
    int32_t result = ConvertText(reinterpret_cast<const uint8_t*>(data.data()),
                                 static_cast<int32_t>(data.size()), &text, &length, tab_width, 0);
    if (text != NULL) GlobalFree(text);
    return result;
  }

  int32_t text_code = -1;
};

TEST(ModuleHandle, OnlyProcessAttachStoresIt) {
  HINSTANCE kept = module_handle;
  HINSTANCE other = reinterpret_cast<HINSTANCE>(0x12340000);
  // 7 is none of the four reasons Windows defines (0 to 3), so an unknown reason is covered too.
  const DWORD other_reasons[] = {DLL_PROCESS_DETACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, 7};
  for (DWORD reason : other_reasons) {
    EXPECT_EQ(DllMain(other, reason, NULL), TRUE);
    EXPECT_EQ(module_handle, kept);
  }
  EXPECT_EQ(DllMain(other, DLL_PROCESS_ATTACH, NULL), TRUE);
  EXPECT_EQ(module_handle, other);
  module_handle = kept;
}

TEST_F(ConverterState, TextPositionsFollowTheRecodedLength) {
  EXPECT_EQ(text_positions.text_end, 0u);
  EXPECT_EQ(text_positions.text_middle, 0u);

  // The middle is half the end, rounded down: 7 gives 3, and 11 further down gives 5.
  recode_result = 7;
  ASSERT_EQ(Convert(kExample.document), kConverted);
  EXPECT_EQ(text_positions.text_end, 7u);
  EXPECT_EQ(text_positions.text_middle, 3u);

  // Documents without a body, foreign ones and refused ones leave the positions alone.
  EXPECT_EQ(Convert(EmptyBodyDocument()), kConverted);
  EXPECT_EQ(Convert(kForeign), kNotThisFormat);
  SetAllocation(reinterpret_cast<void*>(FailingAlloc));
  // EXPECT rather than ASSERT: a failed ASSERT would leave the test before GlobalAlloc is put
  // back.
  EXPECT_EQ(Convert(kExample.document), kOutOfMemory);
  SetAllocation(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GlobalAlloc")));
  EXPECT_EQ(text_positions.text_end, 7u);
  EXPECT_EQ(text_positions.text_middle, 3u);

  // A recoded length of zero still counts as a conversion, so zeros must replace the 7 and 3.
  recode_result = 0;
  ASSERT_EQ(Convert(kExample.document), kConverted);
  EXPECT_EQ(text_positions.text_end, 0u);
  EXPECT_EQ(text_positions.text_middle, 0u);

  recode_result = 11;
  ASSERT_EQ(Convert(kExample.document), kConverted);
  EXPECT_EQ(text_positions.text_middle, 5u);
}

// A state with every option away from its default: the text "x", the other number of the others.
OptionState StateAwayFromTheDefaults() {
  OptionState s = {};
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    const OptionSpec& option = OptionOfField(field);
    OptionValue& value = s.values[field - 1];
    if (option.kind == OptionKind::kText) value.text[0] = 'x';
    // Set for text options too, because ExpectState compares both members of every value.
    value.number = OtherNumber(option);
  }
  return s;
}

// Goes option by option instead of using memcmp, so bytes behind a text's terminating NUL do not
// matter.
void ExpectState(const OptionState& got, const OptionState& want) {
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    SCOPED_TRACE(OptionOfField(field).name);
    EXPECT_STREQ(got.values[field - 1].text, want.values[field - 1].text);
    EXPECT_EQ(got.values[field - 1].number, want.values[field - 1].number);
  }
}

TEST_F(ConverterState, EveryConversionRefreshesTheOptionState) {
  const OptionState away = StateAwayFromTheDefaults();
  memset(OptionValues, 0, sizeof OptionValues);
  StoreOptionText(away, OptionValues);
  // Cleared so that a match can come from the conversion alone; the foreign document shows that
  // even a refused one refreshes the state.
  memset(&option_state, 0, sizeof option_state);
  EXPECT_EQ(Convert(kForeign), kNotThisFormat);
  ExpectState(option_state, away);

  // option_state still holds the values away from the defaults here, so a skipped refresh would
  // show.
  memset(OptionValues, 0, sizeof OptionValues);
  EXPECT_EQ(Convert(kExample.document), kConverted);
  OptionState defaults;
  ParseOptionText(OptionValues, &defaults);
  for (int32_t field = 1; field <= kOptionCount; ++field) {
    if (OptionOfField(field).kind != OptionKind::kText) {
      EXPECT_EQ(defaults.values[field - 1].number, OptionOfField(field).default_value);
    }
  }
  ExpectState(option_state, defaults);
}

}  // namespace
