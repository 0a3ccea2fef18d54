// The black-box fixture: the library is loaded afresh in SetUp and released in TearDown, so its
// static state is the state at load for every test.
#include "tests/blackbox/plugin_fixture.h"

#include "profile.h"
#include "tests/blackbox/template_oracle.h"
#include "tests/support/template_options.h"

std::string PluginPath() { return PathBesideProgram(CONVERTER_DLL_NAME); }

void PluginTest::SetUp() { ASSERT_TRUE(reader.Load(PluginPath())) << reader.error(); }

bool HasTheTemplatesOptions(const PluginDescriptor& d) {
  return d.option_names != NULL && NamesList(d.option_names) == TemplateOptionNames();
}

bool HasTheTemplatesOptionsAndCommands(const PluginDescriptor& d) {
  if (!HasTheTemplatesOptions(d)) return false;
  std::vector<int32_t> commands;
  for (int32_t i = 0; i < d.command_count; ++i) commands.push_back(d.commands[i].command_id);
  return commands == TemplateCommandNumbers();
}

void TemplateOracleTest::SetUp() {
  PluginTest::SetUp();
  if (HasFatalFailure()) return;
  if (!HasTheTemplatesOptionsAndCommands(descriptor())) GTEST_SKIP() << kNotTheTemplatesOptions;
}

void TemplateOptionsOracleTest::SetUp() {
  PluginTest::SetUp();
  if (HasFatalFailure()) return;
  if (!HasTheTemplatesOptions(descriptor())) GTEST_SKIP() << kNotTheTemplatesOptions;
}
