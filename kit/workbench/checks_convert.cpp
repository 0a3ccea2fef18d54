// The probe, converter and option-value checks. Every input lies right before an untouchable page
// and every block the plug-in allocates is guarded, so a read past the input or a write past a
// block stops the plug-in where it happens and the check is reported as crashed.
#include <string.h>

#include <algorithm>

#include "kit/reader/plugin_memory.h"
#include "kit/workbench/check_list.h"
#include "kit/workbench/converter_answer.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/telling_length.h"

namespace {

const int kRandomInputs = 2000;
const int kRepeatedConversions = 2000;
const int kLongForeignInputs = 16;
// The starts of a sample run byte by byte to this far past where the plug-in can tell; then
// kFurtherCuts more are spread over the rest, up to its last byte but one, or up to
// kFurthestCut bytes of a large sample, whose copies would not fit in memory.
const size_t kStartsPastTelling = 64;
const size_t kFurtherCuts = 16;
const size_t kFurthestCut = 1u << 20;

// Foreign bytes this long are well past where the plug-in can tell: twice the length learnt, as
// a few series of bytes may not show the latest point at which a probe settles on any bytes.
size_t WellPast(size_t telling) { return 2 * telling; }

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

// The samples, an empty input, starts of each sample, random bytes (half of them after a start of
// a sample), and long foreign inputs. The starts run byte by byte to past where the plug-in can
// tell, so that a header and what follows it are cut everywhere, and then a few more cut the rest
// of the sample: the signature may lie anywhere in a header, and a sample cut short is a damaged
// document of the format.
std::vector<Input> EdgeInputs(CheckContext* c) {
  // The samples first: what goes wrong with a real document is listed before the edge cases.
  std::vector<Input> inputs = c->samples;
  inputs.push_back({"an empty document", "", true});
  const size_t telling = TellingLength(c);
  const size_t every_start = telling + kStartsPastTelling;
  for (const Input& sample : c->samples) {
    const size_t size = sample.bytes.size();
    const size_t cut_everywhere = std::min(size, every_start);
    std::vector<size_t> lengths;
    for (size_t n = 1; n <= cut_everywhere; ++n) lengths.push_back(n);
    const size_t reach = size > 0 ? std::min(size - 1, kFurthestCut) : 0;
    for (size_t i = 1; i <= kFurtherCuts && cut_everywhere < reach; ++i) {
      const size_t n = cut_everywhere + (reach - cut_everywhere) * i / kFurtherCuts;
      if (n > lengths.back()) lengths.push_back(n);
    }
    for (size_t n : lengths) {
      inputs.push_back(
          {std::to_string(n) + " bytes of " + sample.label, sample.bytes.substr(0, n)});
    }
  }
  for (int i = 0; i < kRandomInputs; ++i) {
    std::string start;
    if (!c->samples.empty() && i % 2 == 1) {
      const Input& sample = c->samples[c->Random(static_cast<uint32_t>(c->samples.size()))];
      const size_t longest = std::min(sample.bytes.size(), every_start);
      start = sample.bytes.substr(0, c->Random(static_cast<uint32_t>(longest) + 1));
    }
    std::string bytes = start + RandomBytes(c, c->Random(80));
    inputs.push_back({"random input " + std::to_string(i) + " (" + std::to_string(bytes.size()) +
                          " bytes" + (start.empty() ? "" : ", a sample's start first") + ")",
                      bytes, start.empty()});
  }
  for (int i = 0; i < kLongForeignInputs; ++i) {
    std::string bytes = RandomBytes(c, WellPast(telling) + 64 + c->Random(256));
    inputs.push_back(
        {"long random input " + std::to_string(i) + " (" + std::to_string(bytes.size()) + " bytes)",
         bytes, true});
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
  const size_t telling = TellingLength(c);
  for (const Input& input : EdgeInputs(c)) {
    // A probe may claim what it cannot tell yet, and what begins like a sample may be a damaged
    // document, which the converter refuses with the same result as a foreign one. Foreign
    // bytes well past where the plug-in can tell are neither: the converter must take what the
    // probe claims of them.
    int32_t probed = kProbeDeclined;
    if (c->descriptor().probe != NULL && input.foreign && input.bytes.size() >= WellPast(telling)) {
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
  // Tabs with widths whose block size wraps around in 32 bits, after as much of a sample as the
  // plug-in needs to tell it (its signature may lie anywhere in that).
  std::string start = samples ? c->samples[0].bytes.substr(0, telling) : "";
  Input tabs = {samples ? "the first " + std::to_string(start.size()) + " bytes of " +
                              c->samples[0].label + " and three tabs"
                        : "three tabs",
                start + "\tA\tB\t"};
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
