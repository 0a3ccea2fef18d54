// The probe, converter and option-value checks. Every input lies right before an untouchable page
// and every block the plug-in allocates is guarded, so a read past the input or a write past a
// block stops the plug-in where it happens and the check is reported as crashed.
#include <string.h>

#include "tools/workbench/check_list.h"
#include "tools/workbench/converter_answer.h"
#include "tools/workbench/crash_guard.h"
#include "tools/workbench/dialog_runs.h"
#include "tools/workbench/guarded_memory.h"

namespace {

const int kRandomInputs = 2000;
const int kRepeatedConversions = 2000;

// What the reader's functions saw during one conversion; kept in fixed storage, so watching
// for heap growth is not disturbed by the watching.
struct HostCalls {
  int detect = 0;
  int recode = 0;
  const char* problem = NULL;
};
HostCalls host_calls;

int32_t WINAPI CheckedDetectCode(const char* text, int32_t length) {
  ++host_calls.detect;
  if (length < 0 || !IsInGuardedBlock(text, static_cast<size_t>(length))) {
    host_calls.problem =
        "HostDetectCode was given a text that does not lie inside a block of the plug-in";
  }
  return 1252;
}

int32_t WINAPI CheckedRecode(const char* source, int32_t length, char* destination, int32_t) {
  ++host_calls.recode;
  if (source != destination) host_calls.problem = "HostRecode was not called in place";
  if (length < 0 || !IsInGuardedBlock(source, static_cast<size_t>(length))) {
    host_calls.problem =
        "HostRecode was given a text that does not lie inside a block of the plug-in";
  }
  return length;
}

void UseCheckedHost(CheckContext* c) {
  c->descriptor().HostDetectCode = CheckedDetectCode;
  c->descriptor().HostRecode = CheckedRecode;
}

std::string RandomBytes(CheckContext* c, size_t size) {
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(c->Random(256));
  return bytes;
}

// The samples, an empty input, each start of each sample, and random bytes, half of them after a
// start of a sample.
std::vector<Input> EdgeInputs(CheckContext* c) {
  // The samples first: what goes wrong with a real document is listed before the edge cases.
  std::vector<Input> inputs = c->samples;
  inputs.push_back({"an empty document", ""});
  for (const Input& sample : c->samples) {
    size_t longest =
        sample.bytes.size() < kLongestSignature ? sample.bytes.size() : kLongestSignature;
    for (size_t n = 1; n <= longest; ++n) {
      inputs.push_back(
          {std::to_string(n) + " bytes of " + sample.label, sample.bytes.substr(0, n)});
    }
  }
  for (int i = 0; i < kRandomInputs; ++i) {
    std::string start;
    if (!c->samples.empty() && i % 2 == 1) {
      const Input& sample = c->samples[c->Random(static_cast<uint32_t>(c->samples.size()))];
      start = sample.bytes.substr(0, c->Random(kLongestSignature + 1));
    }
    std::string bytes = start + RandomBytes(c, c->Random(80));
    inputs.push_back({"random input " + std::to_string(i) + " (" + std::to_string(bytes.size()) +
                          " bytes" + (start.empty() ? "" : ", a sample's start first") + ")",
                      bytes});
  }
  return inputs;
}

bool IsSample(CheckContext* c, const Input& input) {
  for (const Input& sample : c->samples) {
    if (sample.label == input.label) return true;
  }
  return false;
}

// Converts one input and checks the answer; gives the result code.
int32_t Convert(CheckContext* c, const Input& input, uint32_t tab_width) {
  host_calls = HostCalls();
  ConverterAnswer answer;
  {
    InCallback in("convert");
    answer = CallConverter(c->descriptor(), input.bytes, tab_width);
  }
  std::string label = input.label + ", tab width " + std::to_string(tab_width);
  if (host_calls.problem != NULL) c->Note(label + ": " + host_calls.problem);
  for (const std::string& problem : AnswerProblems(answer)) c->Note(label + ": " + problem);
  ReleaseAnswer(answer);
  return answer.result;
}

}  // namespace

void CheckProbe(CheckContext* c) {
  if (c->descriptor().probe == NULL) {
    c->Fail("the plug-in has no probe callback (its slot is null)");
    return;
  }
  c->HasSamples("whether the probe takes a document of the format");
  for (const Input& input : EdgeInputs(c)) {
    int32_t result = 0, again = 0;
    {
      InCallback in("probe");
      result = CallProbe(c->descriptor(), input.bytes);
      again = CallProbe(c->descriptor(), input.bytes);
    }
    if (again != result) {
      c->Note(input.label + ": the probe answers " + std::to_string(result) + ", then " +
              std::to_string(again) + " for the same bytes");
    }
    if (result != kProbeDeclined && result != kProbeClaimed) {
      c->Note(input.label + ": result " + std::to_string(result) + " is not -2 or -1");
    }
    if (IsSample(c, input) && result != kProbeClaimed) {
      c->Fail("the plug-in does not take " + input.label);
    }
  }
}

void CheckConvert(CheckContext* c) {
  if (c->descriptor().convert == NULL) {
    c->Fail("the plug-in has no convert callback (its slot is null)");
    return;
  }
  UseCheckedHost(c);
  bool samples = c->HasSamples("conversions of documents of the format");
  for (const Input& input : EdgeInputs(c)) {
    // A document long enough to tell that the probe claims is one the converter must take.
    int32_t probed = kProbeDeclined;
    if (c->descriptor().probe != NULL && input.bytes.size() >= kLongestSignature) {
      InCallback in("probe");
      probed = CallProbe(c->descriptor(), input.bytes);
    }
    int32_t result = Convert(c, input, c->Random(9));
    if (probed == kProbeClaimed && result == kNotThisFormat) {
      c->Note(input.label +
              ": the probe claims it, but the converter declines it as not its "
              "format");
    }
    if (result != kConverted && IsSample(c, input)) {
      c->Fail("the plug-in does not convert " + input.label + " (result " + std::to_string(result) +
              ", not 0)");
    }
  }
  // Tabs with widths whose block size wraps around in 32 bits.
  std::string start = samples ? c->samples[0].bytes.substr(0, kLongestSignature) : "";
  Input tabs = {samples ? "a sample's start and three tabs" : "three tabs", start + "\tA\tB\t"};
  for (uint32_t width : {0u, 1u, 4u, 65536u, 0x55555556u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    Convert(c, tabs, width);
  }
  if (LiveGuardedBlocks() != 0) {
    c->Fail(std::to_string(LiveGuardedBlocks()) + " blocks of the plug-in were not released");
  }
  if (!samples) return;
  // Conversions hand every block to the reader, which releases it: nothing may pile up.
  const Input& sample = c->samples[0];
  for (int i = 0; i < 50; ++i) Convert(c, sample, 4);
  GrowthWatch watch;
  for (int i = 0; i < kRepeatedConversions; ++i) Convert(c, sample, 4);
  std::string growth = watch.Growth("2000 conversions");
  if (!growth.empty()) c->Fail(growth);
}

// The reader may restore any bytes into option_values; conversions and the Options dialog must
// take them without harm, and Cancel must leave them as they were.
void CheckOptionValues(CheckContext* c) {
  PluginDescriptor& d = c->descriptor();
  if (d.option_values == NULL) return;
  UseCheckedHost(c);
  bool samples = d.convert != NULL && c->HasSamples("conversions after odd option values");
  std::vector<std::string> contents = {std::string(kOptionValuesSize, 'A'),
                                       std::string(kOptionValuesSize, '\0'),
                                       std::string(kOptionValuesSize - 1, '9') + '\0'};
  for (int i = 0; i < 200; ++i) contents.push_back(RandomBytes(c, kOptionValuesSize));
  for (size_t i = 0; i < contents.size(); ++i) {
    memcpy(d.option_values, contents[i].data(), kOptionValuesSize);
    if (samples)
      Convert(c, {c->samples[0].label + " after odd option values", c->samples[0].bytes}, 4);
    if (i < 3 && d.show_options != NULL) {
      DialogRun run = RunPluginDialog(c->reader, kOptionsDialog, DialogPress::kCancelButton);
      if (!run.opened || run.timed_out || run.result != 0) {
        c->Note("the Options dialog over option values " + std::to_string(i) +
                " did not open and cancel as it should (result " + std::to_string(run.result) +
                ")");
      }
      if (memcmp(d.option_values, contents[i].data(), kOptionValuesSize) != 0) {
        c->Note("Cancel in the Options dialog changed option values " + std::to_string(i));
      }
    }
  }
  memset(d.option_values, 0, kOptionValuesSize);
}
