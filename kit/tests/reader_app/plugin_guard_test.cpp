// The reader window's guard as it follows the plug-in's blocks, tested at the guard itself: a
// block that the plug-in takes through its imports counts as fresh until the plug-in frees it,
// whichever of its blocks it frees first and however it reached GlobalFree. The plug-in is the
// hostile one of these tests, whose imports hold every function the guard follows; the tests call
// those functions through its import slots, as its own code would.
#include "kit/reader_app/plugin_guard.h"

#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <vector>

#include "kit/reader/plugin_memory.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

typedef HGLOBAL(WINAPI* AllocFunction)(UINT, SIZE_T);
typedef HGLOBAL(WINAPI* ReAllocFunction)(HGLOBAL, SIZE_T, UINT);
typedef HGLOBAL(WINAPI* FreeFunction)(HGLOBAL);
typedef FARPROC(WINAPI* GetProcFunction)(HMODULE, LPCSTR);

const char kPlugin[] = "hostile_reader_plugin.dll";

// What `module`'s import slot for KERNEL32's `name` holds now, or NULL.
void* ImportedFunction(HMODULE module, const char* name) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(module);
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (const IMAGE_IMPORT_DESCRIPTOR* d =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "KERNEL32.dll") != 0) continue;
    const IMAGE_THUNK_DATA* names =
        reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    const IMAGE_THUNK_DATA* slots = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const IMAGE_IMPORT_BY_NAME* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (strcmp(reinterpret_cast<const char*>(by_name->Name), name) == 0) {
        return reinterpret_cast<void*>(slots->u1.Function);
      }
    }
  }
  return NULL;
}

class PluginGuardBlocksTest : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA(BesideTests(kPlugin).c_str());
    ASSERT_NE(module_, nullptr) << kPlugin << ": error " << GetLastError();
    GuardPluginModule(module_, kPlugin);
    ForgetPluginBlocks();
    alloc_ = reinterpret_cast<AllocFunction>(ImportedFunction(module_, "GlobalAlloc"));
    realloc_ = reinterpret_cast<ReAllocFunction>(ImportedFunction(module_, "GlobalReAlloc"));
    free_ = reinterpret_cast<FreeFunction>(ImportedFunction(module_, "GlobalFree"));
    get_proc_ = reinterpret_cast<GetProcFunction>(ImportedFunction(module_, "GetProcAddress"));
    ASSERT_TRUE(alloc_ != NULL && realloc_ != NULL && free_ != NULL && get_proc_ != NULL)
        << kPlugin << " no longer imports every function the guard follows";
    // The slots lead to the guard now, not to KERNEL32's own functions.
    ASSERT_NE(reinterpret_cast<void*>(alloc_), reinterpret_cast<void*>(&GlobalAlloc));
    ASSERT_NE(reinterpret_cast<void*>(free_), reinterpret_cast<void*>(&GlobalFree));
  }

  void TearDown() override {
    for (HGLOBAL block : held_) GlobalFree(block);
    if (module_ != NULL) FreeLibrary(module_);
  }

  // A block the plug-in takes, freed at the end unless the test frees it.
  HGLOBAL Take(UINT flags, SIZE_T size = 16) {
    HGLOBAL block = alloc_(flags, size);
    EXPECT_NE(block, nullptr);
    if (block != NULL) held_.push_back(block);
    return block;
  }

  // The plug-in frees `block` through `free`, by default its import.
  void Free(HGLOBAL block, FreeFunction free = NULL) {
    for (size_t i = 0; i < held_.size(); ++i) {
      if (held_[i] == block) held_.erase(held_.begin() + static_cast<ptrdiff_t>(i));
    }
    EXPECT_EQ((free != NULL ? free : free_)(block), nullptr);
  }

  // Which of `blocks` count as fresh, in their order.
  static std::vector<bool> Fresh(const std::vector<HGLOBAL>& blocks) {
    std::vector<bool> fresh;
    for (HGLOBAL block : blocks) fresh.push_back(IsFreshFixedBlock(block));
    return fresh;
  }

  HMODULE module_ = NULL;
  AllocFunction alloc_ = NULL;
  ReAllocFunction realloc_ = NULL;
  FreeFunction free_ = NULL;
  GetProcFunction get_proc_ = NULL;
  std::vector<HGLOBAL> held_;
};

TEST_F(PluginGuardBlocksTest, ABlockIsFreshUntilFreedWhicheverIsFreedFirst) {
  const std::vector<HGLOBAL> blocks = {Take(GMEM_FIXED), Take(GMEM_FIXED), Take(GMEM_FIXED),
                                       Take(GMEM_FIXED | GMEM_ZEROINIT)};
  EXPECT_EQ(Fresh(blocks), (std::vector<bool>{true, true, true, true}));
  // From the middle, the first, the last: each freed block goes, and only that one.
  Free(blocks[1]);
  EXPECT_EQ(Fresh(blocks), (std::vector<bool>{true, false, true, true}));
  Free(blocks[0]);
  EXPECT_EQ(Fresh(blocks), (std::vector<bool>{false, false, true, true}));
  Free(blocks[3]);
  EXPECT_EQ(Fresh(blocks), (std::vector<bool>{false, false, true, false}));

  // A block taken now is fresh, at whatever address it lies, and goes too when freed.
  HGLOBAL later = Take(GMEM_FIXED);
  EXPECT_TRUE(IsFreshFixedBlock(later));
  EXPECT_TRUE(IsFreshFixedBlock(blocks[2]));
  Free(blocks[2]);
  Free(later);
  EXPECT_FALSE(IsFreshFixedBlock(blocks[2]));
  EXPECT_FALSE(IsFreshFixedBlock(later));
}

TEST_F(PluginGuardBlocksTest, OnlyTheStartOfAFixedBlockOfThePluginsCounts) {
  HGLOBAL fixed = Take(GMEM_FIXED);
  HGLOBAL moveable = Take(GMEM_MOVEABLE);
  HGLOBAL readers = GlobalAlloc(GMEM_FIXED, 16);  // not through the plug-in's imports
  ASSERT_NE(readers, nullptr);
  EXPECT_TRUE(IsFreshFixedBlock(fixed));
  EXPECT_FALSE(IsFreshFixedBlock(static_cast<char*>(fixed) + 1));
  EXPECT_FALSE(IsFreshFixedBlock(moveable));
  EXPECT_FALSE(IsFreshFixedBlock(readers));
  EXPECT_FALSE(IsFreshFixedBlock(NULL));
  GlobalFree(readers);
}

TEST_F(PluginGuardBlocksTest, AGrownBlockIsFreshAtItsNewPlaceOnly) {
  HGLOBAL small = Take(GMEM_FIXED, 1);
  HGLOBAL grown = realloc_(small, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(grown, nullptr);
  for (HGLOBAL& held : held_) {
    if (held == small) held = grown;
  }
  EXPECT_TRUE(IsFreshFixedBlock(grown));
  if (grown != small) {
    EXPECT_FALSE(IsFreshFixedBlock(small));
  }
  Free(grown);
  EXPECT_FALSE(IsFreshFixedBlock(grown));
}

TEST_F(PluginGuardBlocksTest, FunctionsFromGetProcAddressAreFollowedToo) {
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  AllocFunction alloc =
      reinterpret_cast<AllocFunction>(reinterpret_cast<void*>(get_proc_(kernel32, "GlobalAlloc")));
  FreeFunction free =
      reinterpret_cast<FreeFunction>(reinterpret_cast<void*>(get_proc_(kernel32, "GlobalFree")));
  ASSERT_TRUE(alloc != NULL && free != NULL);
  HGLOBAL taken = alloc(GMEM_FIXED, 16);
  ASSERT_NE(taken, nullptr);
  held_.push_back(taken);
  HGLOBAL imported = Take(GMEM_FIXED);
  EXPECT_TRUE(IsFreshFixedBlock(taken));
  Free(taken, free);
  EXPECT_FALSE(IsFreshFixedBlock(taken));
  EXPECT_TRUE(IsFreshFixedBlock(imported));
  Free(imported, free);
  EXPECT_FALSE(IsFreshFixedBlock(imported));
}

TEST_F(PluginGuardBlocksTest, ForgottenBlocksAreNoLongerFresh) {
  HGLOBAL before = Take(GMEM_FIXED);
  ForgetPluginBlocks();
  HGLOBAL after = Take(GMEM_FIXED);
  EXPECT_FALSE(IsFreshFixedBlock(before));
  EXPECT_TRUE(IsFreshFixedBlock(after));
}

}  // namespace
