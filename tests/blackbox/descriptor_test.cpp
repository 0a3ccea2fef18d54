// The descriptor and the command table, as the reader sees them after loading the DLL.
#include <string.h>

#include <vector>

#include "profile.h"
#include "tests/blackbox/dialog_support.h"
#include "tests/blackbox/option_table_support.h"
#include "tests/blackbox/plugin_fixture.h"
#include "tools/reader/dialog_driver.h"
#include "ui/command_table.h"

namespace {

// Checks the descriptor and the command table in the DLL's own memory: all zero before the entry
// is called, filled with the profile's values after it, and restored by a second call that leaves
// the reader's fields alone. The first test drives its own reader, because it needs an image whose
// entry has not run yet; the others use the one that the fixture has loaded. The descriptor is
// also read as an array of 32-bit words, so that whole ranges can be compared and single fields
// left out by their offset.
const int kDescriptorWords = kDescriptorSize / 4;

// This is a live view, not a copy: later writes to the descriptor show through it, so a test that
// needs the earlier state has to copy the words out first.
const uint32_t* Words(const PluginDescriptor& d) { return reinterpret_cast<const uint32_t*>(&d); }

// The word of the descriptor that holds `offset`.
constexpr int WordAt(size_t offset) { return static_cast<int>(offset / 4); }

// The reader's functions answer for one stand-in: a second one while the first lives is refused
// where it is made, not left to take the first one's calls over.
TEST(StandInReaderDeathTest, ASecondLiveOneIsRefused) {
  StandInReader first;
  EXPECT_DEATH({ StandInReader second; }, "a second stand-in reader while one is live");
}

TEST(Descriptor, EveryWordIsZeroBeforeTheFirstEntryCall) {
  // The descriptor's place in the image is learnt from one load, then read in a fresh load
  // before its entry is called.
  StandInReader reader;
  ASSERT_TRUE(reader.Load(PluginPath())) << reader.error();
  // Distances from the module's base are kept instead of addresses, because the second load may
  // put the image at another base.
  uintptr_t offset = reinterpret_cast<uintptr_t>(reader.descriptor()) -
                     reinterpret_cast<uintptr_t>(reader.module());
  uintptr_t commands_offset = reinterpret_cast<uintptr_t>(reader.descriptor()->commands) -
                              reinterpret_cast<uintptr_t>(reader.module());
  // Both offsets must be taken by now, as the descriptor goes away with the image. Unloading also
  // drops what the first entry call wrote, so the next load starts from the initial data.
  reader.Unload();

  ASSERT_TRUE(reader.LoadModule(PluginPath())) << reader.error();
  const char* base = reinterpret_cast<const char*>(reader.module());
  const uint32_t* words = reinterpret_cast<const uint32_t*>(base + offset);
  for (int i = 0; i < kDescriptorWords; ++i) EXPECT_EQ(words[i], 0u) << "word at offset " << 4 * i;
  const uint32_t* commands = reinterpret_cast<const uint32_t*>(base + commands_offset);
  const int command_words = kCommandCount * sizeof(PluginCommand) / 4;
  for (int i = 0; i < command_words; ++i) EXPECT_EQ(commands[i], 0u) << "command table word " << i;

  ASSERT_TRUE(reader.CallEntry());
  // Shows that the loops above read the right place: had the offset been wrong, they could have
  // passed on unrelated zeros.
  EXPECT_EQ(reinterpret_cast<const char*>(reader.descriptor()), base + offset);
}

TEST_F(PluginTest, PluginHalfHoldsItsValues) {
  const PluginDescriptor& d = descriptor();
  EXPECT_EQ(d.size, kDescriptorSize);
  EXPECT_STREQ(d.name, CONVERTER_DESCRIPTOR_NAME);
  EXPECT_EQ(d.fixed_8, kFixed8);
  EXPECT_EQ(d.fixed_16, kFixed16);
  // The names are separated by NULs, so the comparison goes by length; a C string comparison would
  // stop after the first name.
  EXPECT_EQ(std::string(d.option_names, TableOptionNames().size()), TableOptionNames());
  EXPECT_NE(d.option_values, nullptr);
  EXPECT_EQ(d.fixed_28, kFixed28);
  EXPECT_EQ(d.option_count, kOptionCount);
  EXPECT_EQ(d.fixed_36, kFixed36);
  EXPECT_EQ(d.fixed_40, kFixed40);
  EXPECT_EQ(d.fixed_44, kFixed44);
  EXPECT_STREQ(d.file_mask, CONVERTER_FILE_MASK);
  EXPECT_EQ(d.fixed_52, kFixed52);
  EXPECT_EQ(d.menu_id, kMenuId);
  EXPECT_EQ(d.command_count, kCommandCount);
  EXPECT_EQ(d.goto_position, 0u);
  EXPECT_NE(d.get_text, nullptr);
  EXPECT_NE(d.show_options, nullptr);
  EXPECT_NE(d.probe, nullptr);
  EXPECT_NE(d.convert, nullptr);

  // Everything it points to lies inside the loaded image.
  HMODULE owner = NULL;
  const void* inside[] = {d.name, d.option_names, d.option_values, d.file_mask, d.commands};
  for (const void* p : inside) {
    // With the from-address flag the name argument is any address in a module. A pointer to the
    // heap or the stack belongs to no module and fails the call. The reference count stays as it
    // was, so no FreeLibrary is owed.
    ASSERT_TRUE(GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<const char*>(p), &owner));
    EXPECT_EQ(owner, reader.module());
  }
}

TEST_F(PluginTest, OptionValuesAreZeroAtLoad) {
  const char* values = descriptor().option_values;
  for (uint32_t i = 0; i < kOptionValuesSize; ++i) ASSERT_EQ(values[i], 0) << "byte " << i;
}

// Each entry's handler opens its own command's dialog, captioned with the command's text, in the
// order of the command table.
TEST_F(PluginTest, CommandTableHoldsTheTablesCommandsInOrder) {
  const std::vector<int32_t> numbers = CommandNumbers();
  // Fatal on a mismatch, because the loop below indexes the DLL's table by the expected count and
  // could run past a shorter one.
  ASSERT_EQ(descriptor().command_count, static_cast<int32_t>(numbers.size()));
  const PluginCommand* c = descriptor().commands;
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE("command table entry " + std::to_string(i));
    EXPECT_EQ(c[i].command_id, numbers[i]);
    ASSERT_NE(c[i].handler, nullptr);
    DialogScript script;
    script.press = DialogPress::kEscapeCommand;
    DialogRun run = RunDialog(c[i].handler, script);
    EXPECT_TRUE(run.opened);
    EXPECT_FALSE(run.timed_out);
    // Ties the handler to its own entry: two swapped handlers would both open a dialog, but each
    // with the other's caption.
    EXPECT_EQ(run.shown.caption, StringTableText(reader.module(), numbers[i] + kTextIdOffset));
    EXPECT_EQ(run.result, 0);
  }
}

TEST_F(PluginTest, EntryAgainRestoresThePluginHalfAndKeepsTheRest) {
  PluginDescriptor& d = descriptor();
  // Copied now, since the words are about to be overwritten in place.
  const std::vector<uint32_t> before(Words(d), Words(d) + kDescriptorWords);

  // The reader scribbles over its half, the reserved words, goto_position and some plug-in words.
  static const char kOtherDir[] = "C:\\elsewhere";
  d.language_dir = kOtherDir;
  d.reserved_12 = 0xA1;
  d.reserved_88 = 0xA2;
  d.reserved_96 = 0xA3;
  for (int i = 0; i < 8; ++i) d.reserved_120[i] = 0xB0 + i;
  d.goto_position = 77;
  d.fixed_8 = 99;
  d.size = 1;
  d.menu_id = 0;
  // The command table lies outside the descriptor's words, so it is damaged and checked
  // separately, one number and one handler.
  d.commands[0].command_id = 0;
  d.commands[1].handler = NULL;

  // The module stays loaded, so only the entry itself can undo the damage.
  PluginDescriptor* again = reader.entry()();
  EXPECT_EQ(again, &d);
  EXPECT_EQ(d.language_dir, kOtherDir);
  EXPECT_EQ(d.reserved_12, 0xA1u);
  EXPECT_EQ(d.reserved_88, 0xA2u);
  EXPECT_EQ(d.reserved_96, 0xA3u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.reserved_120[i], 0xB0u + i);
  EXPECT_EQ(d.goto_position, 77u);

  // Every word of the plug-in's half is as the first call wrote it.
  const uint32_t* now = Words(d);
  // The range runs up to and including the word of convert; a field at byte offset 12, for
  // example, is word 3. The two words skipped lie inside it but keep the reader's values, 0xA1 and
  // 77, and so differ from the copy.
  for (int i = 0; i <= WordAt(offsetof(PluginDescriptor, convert)); ++i) {
    if (i == WordAt(offsetof(PluginDescriptor, reserved_12))) continue;
    if (i == WordAt(offsetof(PluginDescriptor, goto_position))) continue;
    EXPECT_EQ(now[i], before[i]) << "word at offset " << 4 * i;
  }
  EXPECT_EQ(d.commands[0].command_id, CommandNumbers()[0]);
  EXPECT_NE(d.commands[1].handler, nullptr);
}

}  // namespace
