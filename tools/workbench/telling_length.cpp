// Learning where the plug-in can tell: each series of bytes is handed to the probe whole, then cut
// shorter one byte at a time until its answer changes; where it changed is where that series
// settled. The plug-in can tell from the latest point at which any series settled.
#include "tools/workbench/telling_length.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/workbench/converter_answer.h"
#include "tools/workbench/crash_guard.h"

namespace {

// The series are this long at first, and twice as long while one of them still settles in its
// later half; past the longest, the plug-in is taken to tell at the point found there.
const size_t kFirstHorizon = 256;
const size_t kLongestHorizon = 4096;
// The foreign bytes come from a seed of their own, so that every check and every run learns the
// same length of the same plug-in.
const uint32_t kForeignSeed = 0x5e771ed;
const int kRandomSeries = 3;

int32_t Probe(const PluginDescriptor& d, const std::string& bytes) {
  InCallback in("probe");
  return CallProbe(d, bytes);
}

// The shortest length from which the prefixes of `bytes` get the answer that the whole gets.
size_t SettledFrom(const PluginDescriptor& d, const std::string& bytes) {
  const int32_t whole = Probe(d, bytes);
  size_t settled = bytes.size();
  while (settled > 0 && Probe(d, bytes.substr(0, settled - 1)) == whole) --settled;
  return settled;
}

std::string ForeignBytes(std::mt19937* random, size_t size) {
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>((*random)() & 0xFF);
  return bytes;
}

// Foreign bytes, a run of NULs, each sample as it is, and each sample with its bytes from 1, 2,
// 4, ... on (and from its end on) replaced by foreign bytes up to `horizon`: a probe that reads
// deeper into what begins like its documents settles later there.
std::vector<std::string> Series(const CheckContext& c, size_t horizon) {
  std::mt19937 random(kForeignSeed);
  std::vector<std::string> series;
  for (int i = 0; i < kRandomSeries; ++i) series.push_back(ForeignBytes(&random, horizon));
  series.push_back(std::string(horizon, '\0'));
  for (const Input& sample : c.samples) {
    const size_t kept = std::min(sample.bytes.size(), horizon);
    series.push_back(sample.bytes.substr(0, kept));
    std::vector<size_t> cuts;
    for (size_t cut = 1; cut < kept; cut *= 2) cuts.push_back(cut);
    if (sample.bytes.size() < horizon) cuts.push_back(sample.bytes.size());
    for (size_t cut : cuts) {
      series.push_back(sample.bytes.substr(0, cut) + ForeignBytes(&random, horizon - cut));
    }
  }
  return series;
}

}  // namespace

size_t TellingLength(CheckContext* c) {
  if (c->telling_length != std::string::npos) return c->telling_length;
  const PluginDescriptor& d = c->descriptor();
  size_t telling = 0;
  for (size_t horizon = kFirstHorizon; d.probe != NULL; horizon *= 2) {
    telling = 0;
    bool unsettled = false;
    for (const std::string& bytes : Series(*c, horizon)) {
      const size_t settled = SettledFrom(d, bytes);
      telling = std::max(telling, settled);
      unsettled = unsettled || (bytes.size() == horizon && settled > horizon / 2);
    }
    if (!unsettled || horizon >= kLongestHorizon) break;
  }
  c->telling_length = telling;
  return telling;
}
