// probe and convert: a document through the plug-in's probe and converter, as the reader opens it.
#include <stdio.h>

#include "tools/workbench/dialog_runs.h"
#include "tools/workbench/session.h"
#include "tools/workbench/verbs.h"

static bool ReadDocument(const Arguments& arguments, std::string* bytes) {
  std::string error;
  if (ReadWholeFile(arguments.positional[1], bytes, &error)) return true;
  ReportBadInput(arguments, error);
  return false;
}

static const char* ProbeMeaning(int32_t result) {
  if (result == -2) return "the plug-in takes the document (or it is too short to tell)";
  if (result == -1) return "not the plug-in's format";
  return "not a result the reader knows (-2 or -1)";
}

static const char* ConvertMeaning(int32_t result) {
  switch (result) {
    case 0:
      return "converted";
    case 1:
      return "not the plug-in's format";
    case 2:
      return "out of memory";
    default:
      return "not a result the reader knows (0, 1 or 2)";
  }
}

int RunProbe(const Arguments& arguments) {
  std::string bytes;
  StandInReader reader;
  if (!ReadDocument(arguments, &bytes) || !OpenPlugin(arguments, &reader)) return kExitBadInput;
  int32_t result = reader.descriptor()->probe(reinterpret_cast<const uint8_t*>(bytes.data()),
                                              static_cast<uint32_t>(bytes.size()), 0);
  printf("result        %d (%s)\n", result, ProbeMeaning(result));
  return result == -1 || result == -2 ? kExitOk : kExitFindings;
}

// The positions that the Go-to command would go to: the end, and the middle.
static void ShowPositions(StandInReader* reader) {
  uint32_t end = 0, middle = 0;
  if (GoToPosition(reader, kGoToEnd, &end) && GoToPosition(reader, kGoToMiddle, &middle)) {
    printf("text_end      %lu (the Go-to dialog's \"end\")\n", static_cast<unsigned long>(end));
    printf("text_middle   %lu (the Go-to dialog's \"middle\")\n",
           static_cast<unsigned long>(middle));
  } else {
    printf("text_end      (the Go-to dialog did not answer)\n");
  }
}

int RunConvert(const Arguments& arguments) {
  std::string bytes;
  StandInReader reader;
  uint32_t tab_width = 0;
  if (!UnsignedOption(arguments, "--tab-width", 4, &tab_width) ||
      !ReadDocument(arguments, &bytes) || !OpenPlugin(arguments, &reader)) {
    return kExitBadInput;
  }
  Conversion c = reader.Convert(bytes, tab_width);
  bool in_order = c.result >= 0 && c.result <= 2 && c.length >= 0 &&
                  static_cast<uint32_t>(c.length) <= c.block_size;
  printf("result        %d (%s)\n", c.result, ConvertMeaning(c.result));
  printf("length        %d\n", c.length);
  if (c.text_stored) {
    printf("block         %lu bytes\n", static_cast<unsigned long>(c.block_size));
  } else {
    printf("block         none\n");
  }
  if (c.result == 2) in_order = c.length == 0 && !c.text_stored;
  printf("text code     %d (%s)\n", reader.text_code,
         reader.detect_calls.empty() ? "HostDetectCode was not called" : "from HostDetectCode");
  if (!reader.recode_calls.empty()) {
    printf("HostRecode    %zu bytes, %s\n", reader.recode_calls.back().text.size(),
           reader.recode_calls.back().in_place ? "in place" : "NOT in place");
  }
  ShowPositions(&reader);
  if (!in_order)
    printf("out of order: the length does not fit the block, or the result is unknown\n");
  if (arguments.Has("--out")) {
    std::string error;
    if (!WriteWholeFile(arguments.Value("--out"), c.text, &error)) {
      return ReportBadInput(arguments, error);
    }
    printf("text          written to %s\n", arguments.Value("--out").c_str());
  } else {
    printf("text:\n");
    fwrite(c.text.data(), 1, c.text.size(), stdout);
    printf("\n");
  }
  return in_order ? kExitOk : kExitFindings;
}
