// The descriptor and the command table, as the reader sees them after loading the DLL.
#include <string.h>

#include <vector>

#include "tests/blackbox/plugin_fixture.h"

namespace {

const uint32_t* Words(const PluginDescriptor& d) { return reinterpret_cast<const uint32_t*>(&d); }

TEST(Descriptor, EveryWordIsZeroBeforeTheFirstEntryCall) {
  // The descriptor's place in the image is learnt from one load, then read in a fresh load
  // before its entry is called.
  StandInReader reader;
  ASSERT_TRUE(reader.Load(PluginPath())) << reader.error();
  uintptr_t offset = reinterpret_cast<uintptr_t>(reader.descriptor()) -
                     reinterpret_cast<uintptr_t>(reader.module());
  uintptr_t commands_offset = reinterpret_cast<uintptr_t>(reader.descriptor()->commands) -
                              reinterpret_cast<uintptr_t>(reader.module());
  reader.Unload();

  ASSERT_TRUE(reader.LoadModule(PluginPath())) << reader.error();
  const char* base = reinterpret_cast<const char*>(reader.module());
  const uint32_t* words = reinterpret_cast<const uint32_t*>(base + offset);
  for (int i = 0; i < 38; ++i) EXPECT_EQ(words[i], 0u) << "word at offset " << 4 * i;
  const uint32_t* commands = reinterpret_cast<const uint32_t*>(base + commands_offset);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(commands[i], 0u) << "command table word " << i;

  ASSERT_TRUE(reader.CallEntry());
  EXPECT_EQ(reinterpret_cast<const char*>(reader.descriptor()), base + offset);
}

TEST_F(PluginTest, PluginHalfHoldsItsValues) {
  const PluginDescriptor& d = descriptor();
  EXPECT_EQ(d.size, 152);
  EXPECT_STREQ(d.name, "Tarnivel converter");
  EXPECT_EQ(d.fixed_8, 10);
  EXPECT_EQ(d.fixed_16, 1);
  EXPECT_EQ(memcmp(d.option_names, "E\0RB\0CHB\0COMBS\0\0", 16), 0);
  EXPECT_NE(d.option_values, nullptr);
  EXPECT_EQ(d.fixed_28, -2);
  EXPECT_EQ(d.option_count, 4);
  EXPECT_EQ(d.fixed_36, 0);
  EXPECT_EQ(d.fixed_40, -1);
  EXPECT_EQ(d.fixed_44, 0);
  EXPECT_STREQ(d.file_mask, "*.mtff");
  EXPECT_EQ(d.fixed_52, 1);
  EXPECT_EQ(d.menu_id, 50);
  EXPECT_EQ(d.command_count, 2);
  EXPECT_EQ(d.goto_position, 0u);
  EXPECT_NE(d.get_text, nullptr);
  EXPECT_NE(d.show_options, nullptr);
  EXPECT_NE(d.probe, nullptr);
  EXPECT_NE(d.convert, nullptr);

  // Everything it points to lies inside the loaded image.
  HMODULE owner = NULL;
  const void* inside[] = {d.name, d.option_names, d.option_values, d.file_mask, d.commands};
  for (const void* p : inside) {
    ASSERT_TRUE(GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<const char*>(p), &owner));
    EXPECT_EQ(owner, reader.module());
  }
}

TEST_F(PluginTest, OptionValuesAreZeroAtLoad) {
  const char* values = descriptor().option_values;
  for (int i = 0; i < 268; ++i) ASSERT_EQ(values[i], 0) << "byte " << i;
}

TEST_F(PluginTest, CommandTableHoldsAboutThenGoTo) {
  const PluginCommand* c = descriptor().commands;
  EXPECT_EQ(c[0].command_id, 51);
  EXPECT_EQ(c[1].command_id, 52);
  EXPECT_NE(c[0].handler, nullptr);
  EXPECT_NE(c[1].handler, nullptr);
  EXPECT_NE(c[0].handler, c[1].handler);
}

TEST_F(PluginTest, EntryAgainRestoresThePluginHalfAndKeepsTheRest) {
  PluginDescriptor& d = descriptor();
  const std::vector<uint32_t> before(Words(d), Words(d) + 38);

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
  d.commands[0].command_id = 0;
  d.commands[1].handler = NULL;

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
  for (int i = 0; i <= 21; ++i) {
    if (i == 3 || i == 17) continue;  // reserved_12, goto_position
    EXPECT_EQ(now[i], before[i]) << "word at offset " << 4 * i;
  }
  EXPECT_EQ(d.commands[0].command_id, 51);
  EXPECT_NE(d.commands[1].handler, nullptr);
}

}  // namespace
