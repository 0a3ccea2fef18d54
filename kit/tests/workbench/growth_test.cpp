// Growth measured for real, or not claimed: the counts of handles over their whole range (far
// past 0x10000), and of GDI and USER objects where the system lets them be counted; and check
// catches a plug-in that leaks any of them at each call, however many.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kit/tests/workbench/workbench_runner.h"
#include "kit/reader/process_counts.h"

namespace {

// More handles than values below 0x10000 could hold, each counted, and each closed again.
TEST(ProcessCounts, CountsEveryHandleWhateverItsValue) {
  const uint32_t before = CountOpenHandles();
  std::vector<HANDLE> events;
  for (int i = 0; i < 20000; ++i) {
    HANDLE event = CreateEventA(NULL, FALSE, FALSE, NULL);
    if (event == NULL) break;
    events.push_back(event);
  }
  ASSERT_EQ(events.size(), 20000u);
  EXPECT_GT(reinterpret_cast<uintptr_t>(events.back()), 0x10000u);
  const uint32_t with = CountOpenHandles();
  for (HANDLE event : events) CloseHandle(event);
  const uint32_t after = CountOpenHandles();
  EXPECT_GE(with, before + 20000 - 2);
  EXPECT_LE(with, before + 20000 + 2);
  EXPECT_LE(after, before + 2);
}

// GDI objects and windows and menus, each made and destroyed again, move the counts when the
// system lets them be counted; where it does not, the counts say so.
TEST(ProcessCounts, CountsGdiAndUserObjectsOrSaysItCannot) {
  // The first window of a process makes GDI objects that stay: the baseline comes after one.
  DestroyWindow(CreateWindowExA(0, "Static", "first", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL));
  ProcessCounts before = TakeProcessCounts();
  std::vector<HBRUSH> brushes;
  std::vector<HMENU> menus;
  for (int i = 0; i < 100; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 1, 2)));
  for (int i = 0; i < 40; ++i) menus.push_back(CreatePopupMenu());
  HWND window = CreateWindowExA(0, "Static", "counted", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
  ProcessCounts with = TakeProcessCounts();
  for (HBRUSH brush : brushes) DeleteObject(brush);
  for (HMENU menu : menus) DestroyMenu(menu);
  DestroyWindow(window);
  ProcessCounts after = TakeProcessCounts();
  if (!before.gui_measured) {
    EXPECT_FALSE(with.gui_measured);
    GTEST_SKIP() << "GDI and USER objects cannot be counted here";
  }
  EXPECT_EQ(with.gdi_objects, before.gdi_objects + 100);
  EXPECT_GE(with.user_objects, before.user_objects + 41);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(after.user_objects, before.user_objects);
}

struct Leak {
  const char* behaviour;
  const char* count;  // objects kept at each call
  const char* check;
  const char* expected;
};

class LeakTest : public testing::TestWithParam<Leak> {};

TEST_P(LeakTest, FailsTheCheckThatMeetsIt) {
  const Leak& leak = GetParam();
  ScratchDirectory scratch;
  std::string sample = scratch.Write("sample.bin", "any bytes");
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", leak.behaviour);
  SetEnvironmentVariableA("HOSTILE_COUNT", leak.count);
  WorkbenchRun run = RunWorkbench({"check-one", BesideTests("hostile_plugin.dll"), leak.check,
                                   "--seed", "1", "--sample", sample});
  SetEnvironmentVariableA("HOSTILE_COUNT", NULL);
  SetEnvironmentVariableA("HOSTILE_BEHAVIOUR", NULL);
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, leak.expected)) << run.out.substr(0, 3000);
}

const Leak kLeaks[] = {
    {"leaks_handles", "1", "convert", "2000 more open handles after 2000 conversions"},
    {"leaks_handles", "10", "convert", "20000 more open handles after 2000 conversions"},
    {"leaks_gdi", "1", "texts", "5000 more GDI objects after 5000 text requests"},
    {"leaks_menus", "1", "texts", "5000 more windows and menus after 5000 text requests"},
};

INSTANTIATE_TEST_SUITE_P(Workbench, LeakTest, testing::ValuesIn(kLeaks),
                         [](const testing::TestParamInfo<Leak>& leak) {
                           return std::string(leak.param.behaviour) + "_" + leak.param.count;
                         });

}  // namespace
