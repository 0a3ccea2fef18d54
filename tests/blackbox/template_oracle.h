// A freshly loaded plug-in for the tests that pin the template's own options, commands and
// dialogs: they run when the DLL has the template's option set and commands, and are passed over
// for a converter that has others.
#ifndef TESTS_BLACKBOX_TEMPLATE_ORACLE_H
#define TESTS_BLACKBOX_TEMPLATE_ORACLE_H

#include "tests/blackbox/plugin_fixture.h"

// Whether the DLL that `d` describes has the template's options, and its commands too.
bool HasTheTemplatesOptions(const PluginDescriptor& d);
bool HasTheTemplatesOptionsAndCommands(const PluginDescriptor& d);

// For the tests of the template's resources: its options and its commands.
class TemplateOracleTest : public PluginTest {
 protected:
  void SetUp() override;
};

// For the tests of the template's Options dialog: its options, whatever the commands.
class TemplateOptionsOracleTest : public PluginTest {
 protected:
  void SetUp() override;
};

#endif
