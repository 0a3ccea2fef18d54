// The converter's answer: out of memory is a length of 0 and no text; anything else is a block of
// the plug-in's allocator that holds the length stored, which the reader then owns.
#include "kit/workbench/converter_answer.h"

#include <string.h>

#include "kit/reader/plugin_memory.h"
#include "kit/shared/guarded_region.h"
#include "kit/workbench/crash_guard.h"

ConverterAnswer CallConverter(const PluginDescriptor& d, const std::string& bytes,
                              uint32_t tab_width) {
  uint8_t* data = AllocateGuardedRegion(bytes.size());
  if (data != NULL && !bytes.empty()) memcpy(data, bytes.data(), bytes.size());
  MakeReadOnly(data, bytes.size());
  NameDocument(data, bytes.size());
  static char unset_mark;
  char* const unset = &unset_mark;
  ConverterAnswer answer = {0, false, unset, -12345, -1};
  answer.result = d.convert(data, static_cast<int32_t>(bytes.size()), &answer.text, &answer.length,
                            tab_width, 0);
  NameDocument(NULL, 0);
  ReleaseGuardedRegion(data);
  answer.text_stored = answer.text != unset;
  if (answer.text_stored && answer.text != NULL) answer.block_size = FixedBlockSize(answer.text);
  return answer;
}

int32_t CallProbe(const PluginDescriptor& d, const std::string& bytes) {
  uint8_t* data = AllocateGuardedRegion(bytes.size());
  if (data != NULL && !bytes.empty()) memcpy(data, bytes.data(), bytes.size());
  MakeReadOnly(data, bytes.size());
  NameDocument(data, bytes.size());
  int32_t result = d.probe(data, static_cast<uint32_t>(bytes.size()), 0);
  NameDocument(NULL, 0);
  ReleaseGuardedRegion(data);
  return result;
}

std::vector<std::string> AnswerProblems(const ConverterAnswer& a) {
  std::vector<std::string> problems;
  const std::string result = "result " + std::to_string(a.result);
  if (a.result == kOutOfMemory) {
    if (a.length != 0) problems.push_back("out of memory (2), but the length stored is not 0");
    if (a.text_stored) problems.push_back("out of memory (2), but a text address was stored");
    return problems;
  }
  if (a.result != kConverted && a.result != kNotThisFormat) {
    problems.push_back(result + " is not 0, 1 or 2");
  }
  if (!a.text_stored) {
    problems.push_back(result + " but no text block was stored");
  } else if (a.text == NULL) {
    problems.push_back(result + " but the text stored is null");
  } else if (a.block_size < 0) {
    problems.push_back("the text stored is not a fixed global block (GlobalAlloc with GMEM_FIXED)");
  } else if (a.length < 0 || a.length > a.block_size) {
    problems.push_back("the length stored, " + std::to_string(a.length) +
                       ", is past the block of " + std::to_string(a.block_size) + " bytes");
  }
  return problems;
}

bool HasUsableText(const ConverterAnswer& a) {
  return a.result == kConverted && a.text_stored && a.text != NULL && a.block_size >= 0 &&
         a.length >= 0 && a.length <= a.block_size;
}

void ReleaseAnswer(const ConverterAnswer& a) {
  if (a.block_size >= 0) ReleasePluginBlock(a.text);
}
