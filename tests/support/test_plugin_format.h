// The toy format of the kit's own test plug-ins (tests/broken_plugin, tests/hostile_plugin,
// tests/other_plugin and the reader window's hostile plug-in): a signature of theirs, then a body
// that they hand back as it stands or read for the misdeed it asks for. It is not the converter's
// format and follows nothing of the profile, so a converter that renames itself or changes its
// format leaves the test plug-ins, and the documents their tests give them, as they are.
#ifndef TESTS_SUPPORT_TEST_PLUGIN_FORMAT_H
#define TESTS_SUPPORT_TEST_PLUGIN_FORMAT_H

#include <stdint.h>

#include <string>

const char kTestSignature[] = "<<kit test plug-in>>";
const uint32_t kTestSignatureLength = sizeof kTestSignature - 1;

// A document of the test plug-ins' format with `body` behind the signature.
inline std::string TestPluginDocument(const std::string& body) { return kTestSignature + body; }

// A sample for the workbench's check of a test plug-in, given with --sample: the samples beside
// the programs are the converter's, of another format.
inline std::string TestPluginSample() {
  return TestPluginDocument("A sample of the test plug-ins' format.\r\nIts\tsecond line.\r\n");
}

#endif
