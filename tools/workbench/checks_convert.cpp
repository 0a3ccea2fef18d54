// The probe, converter and option-value checks. Every input lies right before an untouchable page
// and every block the plug-in allocates is guarded, so a read past the input or a write past a
// block stops the plug-in where it happens and the check is reported as crashed.
#include <string.h>

#include "tools/workbench/check_list.h"
#include "tools/workbench/dialog_runs.h"
#include "tools/workbench/guarded_memory.h"
#include "tools/workbench/session.h"

namespace {

const int kRandomInputs = 2000;
const int kRepeatedConversions = 2000;

// An input for the plug-in, and how to name it in a report.
struct Input {
  std::string label;
  std::string bytes;
};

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

// Empty, short, the signature alone, the sample, and random bytes with and without its start.
std::vector<Input> EdgeInputs(CheckContext* c) {
  std::string signature = c->sample.substr(0, 8);
  std::vector<Input> inputs = {
      {"an empty document", ""},
      {"7 bytes of the sample", c->sample.substr(0, 7)},
      {"the signature alone", signature},
      {"the sample", c->sample},
      {"the signature and a NUL", signature + std::string(1, '\0')},
  };
  for (int i = 0; i < kRandomInputs; ++i) {
    size_t size = c->Random(80);
    bool signed_input = i % 2 == 1;
    std::string bytes = (signed_input ? signature : "") + RandomBytes(c, size);
    inputs.push_back({"random input " + std::to_string(i) + " (" + std::to_string(bytes.size()) +
                          " bytes" + (signed_input ? " after the signature" : "") + ")",
                      bytes});
  }
  return inputs;
}

// The bytes at the end of a guarded region.
uint8_t* Place(const std::string& bytes) {
  uint8_t* region = AllocateGuardedRegion(bytes.size());
  if (region != NULL && !bytes.empty()) memcpy(region, bytes.data(), bytes.size());
  return region;
}

// What the converter answered for one input.
struct Answer {
  int32_t result;
  bool text_stored;  // something was written through out_text
  char* text;
  int32_t length;
};

Answer CallConverter(CheckContext* c, const Input& input, uint32_t tab_width) {
  uint8_t* data = Place(input.bytes);
  char* const unset = reinterpret_cast<char*>(&host_calls);
  Answer answer = {0, false, unset, -12345};
  host_calls = HostCalls();
  answer.result = c->descriptor().convert(data, static_cast<int32_t>(input.bytes.size()),
                                          &answer.text, &answer.length, tab_width, 0);
  ReleaseGuardedRegion(data);
  answer.text_stored = answer.text != unset;
  return answer;
}

// Out of memory: a length of 0 and no text. Otherwise a text block of the plug-in's allocator that
// holds the length stored, which the reader then owns and releases.
void CheckAnswer(CheckContext* c, const std::string& label, const Answer& a) {
  if (host_calls.problem != NULL) c->Note(label + ": " + host_calls.problem);
  if (a.result == 2) {
    if (a.length != 0) c->Note(label + ": out of memory (2), but the length stored is not 0");
    if (a.text_stored) c->Note(label + ": out of memory (2), but a text address was stored");
    return;
  }
  if (a.result != 0 && a.result != 1) {
    c->Note(label + ": result " + std::to_string(a.result) + " is not 0, 1 or 2");
  }
  if (!a.text_stored || a.text == NULL) {
    c->Note(label + ": result " + std::to_string(a.result) + " but no text block was stored");
    return;
  }
  int64_t block = GuardedBlockSize(a.text);
  if (block < 0) {
    c->Note(label + ": the text stored is not a block from GlobalAlloc");
  } else if (a.length < 0 || a.length > block) {
    c->Note(label + ": the length stored, " + std::to_string(a.length) + ", is past the block of " +
            std::to_string(block) + " bytes");
  }
  ReleaseBlock(a.text);
}

// Converts one input and checks the answer; gives the result code.
int32_t Convert(CheckContext* c, const Input& input, uint32_t tab_width) {
  Answer answer = CallConverter(c, input, tab_width);
  CheckAnswer(c, input.label + ", tab width " + std::to_string(tab_width), answer);
  return answer.result;
}

}  // namespace

void CheckProbe(CheckContext* c) {
  for (const Input& input : EdgeInputs(c)) {
    uint8_t* data = Place(input.bytes);
    int32_t result = c->descriptor().probe(data, static_cast<uint32_t>(input.bytes.size()), 0);
    ReleaseGuardedRegion(data);
    if (result != -1 && result != -2) {
      c->Note(input.label + ": result " + std::to_string(result) + " is not -2 or -1");
    }
    if (input.label == "the sample" && result != -2)
      c->Fail("the plug-in does not take the sample");
  }
}

void CheckConvert(CheckContext* c) {
  UseCheckedHost(c);
  std::vector<Input> inputs = EdgeInputs(c);
  for (const Input& input : inputs) {
    if (Convert(c, input, c->Random(9)) != 0 && input.label == "the sample") {
      c->Fail("the plug-in does not convert the sample (result is not 0)");
    }
  }
  // Tabs with widths whose block size wraps around in 32 bits.
  Input tabs = {"the signature and three tabs", c->sample.substr(0, 8) + "\tA\tB\t"};
  for (uint32_t width : {0u, 1u, 4u, 65536u, 0x55555556u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    Convert(c, tabs, width);
  }
  if (LiveGuardedBlocks() != 0) {
    c->Fail(std::to_string(LiveGuardedBlocks()) + " blocks of the plug-in were not released");
  }
  // Conversions hand every block to the reader, which releases it: nothing may pile up.
  Input sample = {"the sample", c->sample};
  for (int i = 0; i < 50; ++i) Convert(c, sample, 4);
  GrowthWatch watch;
  for (int i = 0; i < kRepeatedConversions; ++i) Convert(c, sample, 4);
  std::string growth = watch.Growth("2000 conversions");
  if (!growth.empty()) c->Fail(growth);
}

// The reader may restore any bytes into option_values; conversions and the Options dialog must
// take them without harm, and Cancel must leave them as they were.
void CheckOptionValues(CheckContext* c) {
  const size_t kStoredSize = 268;
  PluginDescriptor& d = c->descriptor();
  if (d.option_values == NULL) return;
  UseCheckedHost(c);
  Input sample = {"the sample after odd option values", c->sample};
  std::vector<std::string> contents = {std::string(kStoredSize, 'A'),
                                       std::string(kStoredSize, '\0'),
                                       std::string(kStoredSize - 1, '9') + '\0'};
  for (int i = 0; i < 200; ++i) contents.push_back(RandomBytes(c, kStoredSize));
  for (size_t i = 0; i < contents.size(); ++i) {
    memcpy(d.option_values, contents[i].data(), kStoredSize);
    Convert(c, sample, 4);
    if (i < 3) {
      DialogRun run = RunPluginDialog(c->reader, kOptionsDialog, DialogPress::kCancelButton);
      if (!run.opened || run.timed_out || run.result != 0) {
        c->Note("the Options dialog over option values " + std::to_string(i) +
                " did not open and cancel as it should (result " + std::to_string(run.result) +
                ")");
      }
      if (memcmp(d.option_values, contents[i].data(), kStoredSize) != 0) {
        c->Note("Cancel in the Options dialog changed option values " + std::to_string(i));
      }
    }
  }
  memset(d.option_values, 0, kStoredSize);
}
