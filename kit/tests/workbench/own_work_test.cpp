// The workbench's own work is never blamed on the plug-in: only a callback is timed, so a large
// directory of language files takes as long as it takes, and a file named after a device in the
// language directory is refused as bad input before the plug-in's search could open the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile.h"
#include "kit/tests/workbench/workbench_runner.h"

namespace {

// 700 language files for another plug-in: each is read and explained, none reaches a dialog.
TEST(WorkbenchOwnWork, ManyLanguageFilesAreNoHang) {
  ScratchDirectory scratch;
  for (int i = 0; i < 700; ++i) {
    scratch.Write("lang" + std::to_string(i) + ".lng",
                  "Another converter\r\nKlingon\r\n1011=x\r\n");
  }
  WorkbenchRun run =
      RunWorkbench({"lng-check", BesideTests(CONVERTER_DLL_NAME), scratch.path()}, 3);
  EXPECT_EQ(run.exit_code, 1u) << run.err;
  EXPECT_FALSE(Has(run.err, "hangs")) << run.err;
  EXPECT_TRUE(Has(run.out, "lang699.lng: passed over by the plug-in")) << run.out.substr(0, 2000);
  EXPECT_FALSE(Has(run.out, "labels measured")) << run.out.substr(0, 2000);
}

// 3,000 files beside the one sample: finding it is the workbench's work, never timed.
TEST(WorkbenchOwnWork, ManyFilesBesideTheSamplesAreNoHang) {
  ScratchDirectory scratch;
  for (int i = 0; i < 3000; ++i) scratch.Write("other" + std::to_string(i) + ".txt", "");
  std::vector<std::string> samples = SampleNames(CONVERTER_FILE_MASK);
  ASSERT_FALSE(samples.empty());
  std::string mask = CONVERTER_FILE_MASK;
  std::string one = scratch.Path("one" + mask.substr(mask.find('.')));
  ASSERT_TRUE(CopyFileA((BesideTests("samples") + "\\" + samples[0]).c_str(), one.c_str(), FALSE));
  WorkbenchRun run = RunWorkbench({"check", BesideTests(CONVERTER_DLL_NAME), "--seed", "1",
                                   "--timeout", "3", "--samples", scratch.path()});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "uses the sample one.")) << run.out;
}

// The file is made and removed through the "\\?\" prefix: by its plain name, aux.lng is the device.
TEST(WorkbenchOwnWork, ADeviceNamedLanguageFileIsBadInput) {
  ScratchDirectory scratch;
  const std::string device_file = "\\\\?\\" + scratch.path() + "\\aux.lng";
  HANDLE file = CreateFileA(device_file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const std::string plugin = BesideTests(CONVERTER_DLL_NAME);
  const std::vector<std::string> runs[] = {
      {"texts", plugin, "--lang-dir", scratch.path(), "--lang", "English"},
      {"options", plugin, "--lang-dir", scratch.path(), "--lang", "English", "--press", "cancel"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    WorkbenchRun run = RunWorkbench(arguments, 5);
    EXPECT_EQ(run.exit_code, 2u) << arguments[0] << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, "holds aux.lng, which names a device")) << run.err;
  }
  // lng-check explains the directory: the file is an error of its own, and is not read.
  WorkbenchRun checked = RunWorkbench({"lng-check", plugin, scratch.path()}, 5);
  EXPECT_EQ(checked.exit_code, 1u) << checked.out << checked.err;
  EXPECT_TRUE(Has(checked.out, "aux.lng: error: names a device")) << checked.out;
  DeleteFileA(device_file.c_str());
}

}  // namespace
