// A freshly loaded plug-in for every test, driven through the stand-in reader.
#ifndef TESTS_BLACKBOX_PLUGIN_FIXTURE_H
#define TESTS_BLACKBOX_PLUGIN_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "kit/reader/stand_in_reader.h"

// The DLL that the build put beside the test program.
std::string PluginPath();

class PluginTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { reader.Unload(); }

  PluginDescriptor& descriptor() { return *reader.descriptor(); }

  StandInReader reader;
};

#endif
