// The black-box fixture: the library is loaded afresh in SetUp and released in TearDown, so its
// static state is the state at load for every test.
#include "tests/blackbox/plugin_fixture.h"

#include "profile.h"

std::string PluginPath() { return PathBesideProgram(CONVERTER_DLL_NAME); }

void PluginTest::SetUp() { ASSERT_TRUE(reader.Load(PluginPath())) << reader.error(); }
