// The toy format of the kit's own test plug-ins (tests/broken_plugin, tests/hostile_plugin,
// tests/other_plugin and the reader window's hostile plug-in): a signature of theirs, then a body
// that they hand back as it stands or read for the misdeed it asks for. It is not the converter's
// format and follows nothing of the profile, so a converter that renames itself or changes its
// format leaves the test plug-ins, and the documents their tests give them, as they are. The
// conversion below serves the test plug-ins that hand a body back as it stands.
#ifndef KIT_TESTS_SUPPORT_TEST_PLUGIN_FORMAT_H
#define KIT_TESTS_SUPPORT_TEST_PLUGIN_FORMAT_H

#include <stdint.h>
#include <string.h>

#include <string>

#include "kit/contract/descriptor.h"

const char kTestSignature[] = "<<kit test plug-in>>";
const uint32_t kTestSignatureLength = sizeof kTestSignature - 1;

// A document of the test plug-ins' format with `body` behind the signature.
inline std::string TestPluginDocument(const std::string& body) { return kTestSignature + body; }

// A sample for the workbench's check of a test plug-in, given with --sample: the samples beside
// the programs are the converter's, of another format.
inline std::string TestPluginSample() {
  return TestPluginDocument("A sample of the test plug-ins' format.\r\nIts\tsecond line.\r\n");
}

// The probe of a test plug-in whose documents begin with `signature`: such a document is claimed,
// and so is one too short to tell.
inline int32_t ProbeSignature(const char* signature, const uint8_t* data, uint32_t length) {
  const uint32_t signature_length = static_cast<uint32_t>(strlen(signature));
  if (length < signature_length) return kProbeClaimed;
  return memcmp(data, signature, signature_length) == 0 ? kProbeClaimed : kProbeDeclined;
}

// Hands the `length` bytes of text in `block` to the reader as a converter does: the reader's
// code settled once, the text recoded in place, the block and the new length stored.
inline int32_t GiveRecodedText(const PluginDescriptor& d, char* block, int32_t length,
                               char** out_text, int32_t* out_length) {
  if (length > 0) {
    if (*d.text_code == -1) *d.text_code = d.HostDetectCode(block, length);
    length = d.HostRecode(block, length, block, *d.text_code);
  }
  *out_text = block;
  *out_length = length;
  return kConverted;
}

// The conversion of a test plug-in that hands its documents' bodies back as they stand: the body
// behind `signature`, through the reader's recoding in `d`, in one block of its own size (and a
// NUL); anything else gets CR LF and result 1.
inline int32_t ConvertBodyAsItStands(const PluginDescriptor& d, const char* signature,
                                     const uint8_t* data, int32_t length, char** out_text,
                                     int32_t* out_length) {
  const int32_t signature_length = static_cast<int32_t>(strlen(signature));
  const bool ours = length >= signature_length &&
                    memcmp(data, signature, static_cast<size_t>(signature_length)) == 0;
  int32_t body = ours ? length - signature_length : 0;
  char* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(body) + 2));
  if (block == NULL) {
    *out_length = 0;
    return kOutOfMemory;
  }
  if (!ours) {
    memcpy(block, "\r\n", 2);
    *out_text = block;
    *out_length = 2;
    return kNotThisFormat;
  }
  memcpy(block, data + signature_length, static_cast<size_t>(body));
  block[body] = '\0';
  return GiveRecodedText(d, block, body, out_text, out_length);
}

#endif
