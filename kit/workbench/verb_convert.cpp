// probe and convert: a document through the plug-in's probe and converter, as the reader opens it.
#include <stdio.h>

#include "kit/reader/plugin_memory.h"
#include "kit/shared/files.h"
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/converter_answer.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/verbs.h"

// Runs one document through the plug-in's probe or convert callback and prints what came back.
// Both verbs read the document before they open the plug-in, so an unreadable path ends as bad
// input first, and both stop with findings when the callback they need is missing. RunConvert
// holds the converter's answer until ReleaseAnswer; the printing, the list of problems, the Go-to
// dialog and the output of the text all happen before that.
static bool ReadDocument(const Arguments& arguments, std::string* bytes) {
  std::string error;
  if (ReadWholeFile(arguments.positional[1], kLargestDocument, bytes, &error)) return true;
  ReportBadInput(arguments, error);
  return false;
}

int RunProbe(const Arguments& arguments) {
  std::string bytes;
  StandInReader reader;
  if (!ReadDocument(arguments, &bytes)) return kExitBadInput;
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  const PluginDescriptor& d = *reader.descriptor();
  if (!HasCallback(arguments, reinterpret_cast<const void*>(d.probe), "probe")) {
    return kExitFindings;
  }
  // The document lies at the end of a guarded region: a read past it stops the plug-in there.
  int32_t result = 0;
  {
    // The marker lives for the call alone; result is declared outside the braces so that it
    // outlasts it.
    InCallback in("probe");
    result = CallProbe(d, bytes);
  }
  printf("result        %d (%s)\n", result, ProbeResultMeaning(result));
  // Declining a document is as good an answer as claiming it; any other number is a finding.
  return result == kProbeDeclined || result == kProbeClaimed ? kExitOk : kExitFindings;
}

// The positions that the Go-to command would go to: the end (its last choice), and the middle
// (the one before, when it offers three).
static void ShowPositions(StandInReader* reader) {
  std::vector<uint32_t> positions = GoToPositions(reader);
  // The test keeps size() - 2 from wrapping around. With positions 0, 500 and 1000, the end is
  // 1000 and the middle 500.
  if (positions.size() >= 2) {
    const uint32_t end = positions.back();
    const uint32_t middle = positions[positions.size() - 2];
    printf("text_end      %lu (the Go-to dialog's \"end\")\n", static_cast<unsigned long>(end));
    printf("text_middle   %lu (the Go-to dialog's \"middle\")\n",
           static_cast<unsigned long>(middle));
  } else {
    printf("text_end      (the Go-to dialog did not answer)\n");
  }
}

// The text goes out of the plug-in's block as it is: a copy of a huge text could fail.
static int ShowText(const Arguments& arguments, const ConverterAnswer& answer) {
  // An answer without usable text is no failure here: the --out file is not written, and the exit
  // code is left to the caller's list of problems.
  if (!HasUsableText(answer)) {
    printf("text          none: %s\n",
           arguments.Has("--out") ? "nothing written" : "nothing to show");
    return kExitOk;
  }
  if (!arguments.Has("--out")) {
    printf("text:\n");
    WriteOutputBytes(answer.text, static_cast<size_t>(answer.length));
    printf("\n");
    return kExitOk;
  }
  std::string error;
  if (!WriteWholeFile(arguments.Value("--out"), answer.text, static_cast<size_t>(answer.length),
                      &error)) {
    return ReportBadInput(arguments, error);
  }
  printf("text          written to %s\n", arguments.Value("--out").c_str());
  return kExitOk;
}

int RunConvert(const Arguments& arguments) {
  std::string bytes;
  StandInReader reader;
  uint32_t tab_width = 0;
  if (!UnsignedOption(arguments, "--tab-width", 4, &tab_width) || !OutIsNoInput(arguments, 2) ||
      !ReadDocument(arguments, &bytes)) {
    return kExitBadInput;
  }
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  if (!HasCallback(arguments, reinterpret_cast<const void*>(reader.descriptor()->convert),
                   "convert")) {
    return kExitFindings;
  }
  // Has to come before the converter runs, since it can only affect blocks allocated after it.
  PlaceBlocksBeforeGuardPages();
  ConverterAnswer answer;
  {
    InCallback in("convert");
    answer = CallConverter(*reader.descriptor(), bytes, tab_width);
  }
  printf("result        %d (%s)\n", answer.result, ConvertResultMeaning(answer.result));
  printf("length        %d\n", answer.length);
  // A negative size stands for no block at all; 0 still prints as a block of 0 bytes.
  if (answer.block_size >= 0) {
    printf("block         %lld bytes\n", static_cast<long long>(answer.block_size));
  } else {
    printf("block         none\n");
  }
  printf("text code     %d (%s)\n", reader.text_code,
         reader.detect_calls.empty() ? "HostDetectCode was not called" : "from HostDetectCode");
  // Only the last recorded HostRecode call is printed, however many there were.
  if (!reader.recode_calls.empty()) {
    printf("HostRecode    %zu bytes, %s\n", reader.recode_calls.back().text.size(),
           reader.recode_calls.back().in_place ? "in place" : "NOT in place");
  }
  std::vector<std::string> problems = AnswerProblems(answer);
  // Copied before ShowPositions runs the dialog, so misuse recorded during that run is not in this
  // list.
  problems.insert(problems.end(), reader.misused_calls.begin(), reader.misused_calls.end());
  if (answer.result == kConverted) ShowPositions(&reader);
  for (const std::string& problem : problems) printf("out of order: %s\n", problem.c_str());
  int shown = ShowText(arguments, answer);
  // Must follow ShowText, which writes straight from the answer's text, and precede both returns
  // below.
  ReleaseAnswer(answer);
  // A failed write decides the exit code even when there are problems too.
  if (shown != kExitOk) return shown;
  return problems.empty() ? kExitOk : kExitFindings;
}
