// One call of the plug-in's converter (or probe) as the reader makes it, and the rules the
// converter's answer must keep: shared by `convert` and by the checks, so both find the same
// faults.
#ifndef KIT_WORKBENCH_CONVERTER_ANSWER_H
#define KIT_WORKBENCH_CONVERTER_ANSWER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "kit/contract/descriptor.h"

struct ConverterAnswer {
  int32_t result;
  bool text_stored;    // something was written through out_text
  char* text;          // what was written, when it was
  int32_t length;      // what was written through out_length
  int64_t block_size;  // the size of the guarded block at `text`, or -1 when it is none
};

// Converts `bytes`, handed over at the end of a guarded region so a read past them stops the
// plug-in. The plug-in's blocks must be placed before guard pages (PlaceBlocksBeforeGuardPages)
// for its block to be recognised.
ConverterAnswer CallConverter(const PluginDescriptor& d, const std::string& bytes,
                              uint32_t tab_width);

// The probe's answer for `bytes`, handed over the same way.
int32_t CallProbe(const PluginDescriptor& d, const std::string& bytes);

// Each rule that the answer breaks, as a message; none for an answer in order.
std::vector<std::string> AnswerProblems(const ConverterAnswer& answer);

// Whether the answer holds a text that the reader may show: converted, in a block, with a length
// that fits it.
bool HasUsableText(const ConverterAnswer& answer);

// Releases the block as the reader does; a block that is not the plug-in's guarded block is left
// alone, since releasing a stray address would crash the workbench and not the plug-in.
void ReleaseAnswer(const ConverterAnswer& answer);

#endif
