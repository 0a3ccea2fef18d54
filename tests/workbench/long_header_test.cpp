// The workbench on a plug-in whose format has a long header (tests/long_header_plugin/): the
// signature at offset 60 of a 78-byte header, records after it. Its probe claims what is too short
// to tell, and its converter refuses a damaged document as it refuses a foreign one; check learns
// from the plug-in where it can tell and passes it, and still fails its faulty builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/long_header_plugin/long_header_format.h"
#include "tests/workbench/workbench_runner.h"

namespace {

std::string Samples() { return BesideTests("long_header_samples"); }
std::string Letter() { return ReadFileBytes(Samples() + "\\letter.lhrec"); }

WorkbenchRun Check(const char* plugin, const std::vector<std::string>& samples) {
  std::vector<std::string> arguments = {"check", BesideTests(plugin), "--seed", "11"};
  arguments.insert(arguments.end(), samples.begin(), samples.end());
  return RunWorkbench(arguments);
}

TEST(LongHeaderPlugin, PassesEveryCheck) {
  WorkbenchRun run = Check("long_header_plugin.dll", {"--samples", Samples()});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "uses the sample letter.lhrec\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "uses the sample no_records.lhrec\n")) << run.out;
  EXPECT_FALSE(Has(run.out, "passed over")) << run.out;
  EXPECT_TRUE(EveryCheckPassed(run.out)) << run.out;
}

// What the plug-in answers, through the verbs: the shape that check has to accept.
struct Answer {
  const char* document;
  std::string bytes;
  const char* probe;
  const char* conversion;
};

TEST(LongHeaderPlugin, ClaimsWhatItCannotTellAndRefusesWhatIsDamaged) {
  const std::string letter = Letter();
  ASSERT_GT(letter.size(), kLongHeaderSize + kRecordLengthSize);
  const std::string refused = "result        1 (not this format)\nlength        2\n";
  const Answer answers[] = {
      {"a part of the header", letter.substr(0, kLongHeaderSize - 1), "-2", refused.c_str()},
      {"the header without its list", letter.substr(0, kLongHeaderSize), "-2", refused.c_str()},
      {"a cut record", letter.substr(0, letter.size() - 1), "-2", refused.c_str()},
      {"foreign bytes past the header", std::string(2 * kLongHeaderSize, 'x'), "-1",
       refused.c_str()},
      {"the whole document", letter, "-2", "result        0 (converted)\n"},
  };
  ScratchDirectory scratch;
  for (const Answer& a : answers) {
    const std::string path = scratch.Write("document.lhrec", a.bytes);
    WorkbenchRun probe = RunWorkbench({"probe", BesideTests("long_header_plugin.dll"), path});
    EXPECT_TRUE(Has(probe.out, std::string("result        ") + a.probe + " ("))
        << a.document << probe.out;
    WorkbenchRun conversion =
        RunWorkbench({"convert", BesideTests("long_header_plugin.dll"), path});
    EXPECT_EQ(conversion.exit_code, 0u) << a.document << conversion.out << conversion.err;
    EXPECT_TRUE(Has(conversion.out, a.conversion)) << a.document << conversion.out;
  }
}

// A part of a document is no sample: bad input, with the length that was learnt from the plug-in,
// its header's, not its signature's.
TEST(LongHeaderPlugin, ASampleShorterThanTheHeaderIsBadInput) {
  ScratchDirectory scratch;
  const std::string part = scratch.Write("part.lhrec", Letter().substr(0, kLongHeaderSize / 2));
  WorkbenchRun run = Check("long_header_plugin.dll", {"--sample", part});
  EXPECT_EQ(run.exit_code, 2u) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "the sample part.lhrec (" + std::to_string(kLongHeaderSize / 2) +
                               " bytes) is shorter than the " + std::to_string(kLongHeaderSize) +
                               " bytes that the plug-in needs to tell its documents"))
      << run.err;
}

// What check still fails: a converter that takes none of its documents, also behind a probe that
// claims everything, and a sample that is damaged, which is longer than the plug-in needs to tell.
struct Fault {
  const char* name;
  const char* plugin;
  const char* sample;  // cut by a byte from the letter; null: the shipped samples
  std::vector<std::string> report;
};

class LongHeaderFaultTest : public testing::TestWithParam<Fault> {};

TEST_P(LongHeaderFaultTest, FailsTheCheck) {
  const Fault& f = GetParam();
  ScratchDirectory scratch;
  std::vector<std::string> samples = {"--samples", Samples()};
  if (f.sample != NULL) {
    const std::string letter = Letter();
    samples = {"--sample", scratch.Write(f.sample, letter.substr(0, letter.size() - 1))};
  }
  WorkbenchRun run = Check(f.plugin, samples);
  EXPECT_EQ(run.exit_code, 1u) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "FAIL   convert")) << run.out;
  for (const std::string& line : f.report) EXPECT_TRUE(Has(run.out, line)) << line << run.out;
}

const Fault kFaults[] = {
    {"ConverterTakesNothing",
     "long_header_blind.dll",
     NULL,
     {"the plug-in does not convert the sample letter.lhrec (result 1, not 0)"}},
    {"ProbeClaimsEverything",
     "long_header_claims_all.dll",
     NULL,
     {"the plug-in does not convert the sample letter.lhrec (result 1, not 0)",
      ": the probe claims it, but the converter declines it as not its format"}},
    {"DamagedSample",
     "long_header_plugin.dll",
     "cut.lhrec",
     {"the plug-in does not convert the sample cut.lhrec (result 1, not 0)"}},
};

INSTANTIATE_TEST_SUITE_P(Workbench, LongHeaderFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
