// Soak tests: many calls of the plug-in in one process, as a long reading session makes them.
// After a warm-up (first calls into Wine's and the plug-in's code allocate things that stay), the
// process's open handles and busy heap bytes must not grow beyond a small fixed margin. They are
// counted by probing handles and walking the heaps, since GetProcessHandleCount answers 0 under
// Wine. The numbers are printed.
#include <gtest/gtest.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "convert/format_examples.h"
#include "profile.h"
#include "tests/blackbox/dialog_support.h"
#include "kit/tests/support/language_dir.h"
#include "kit/reader/process_counts.h"
#include "kit/reader/stand_in_reader.h"

namespace {

// A leak of one handle or one language text per call would pass these after a few calls.
const uint32_t kHandleMargin = 4;
const uint64_t kHeapByteMargin = 16 * 1024;
const int kWarmUpCalls = 50;

// The text that the soak's language files give for `text_id`.
std::string SoakText(int text_id) { return "Soak text " + std::to_string(text_id); }

// Where the texts come from in turn, so that every path of the language search and of the string
// table's fallback is taken again and again.
enum Source {
  kFullFile,     // a file with every text
  kSomeEntries,  // a file with the entries of odd identifiers only, and empty ones for the rest
  kNoFile,       // files for other languages only
  kSwitchOff,    // the reader's switch off
  kSourceCount
};

class SoakTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every text that the plug-in asks for.
    Entries all;
    Entries some;
    for (int id : AskedTextIds()) {
      all.push_back({id, SoakText(id)});
      some.push_back({id, id % 2 == 1 ? SoakText(id) : ""});
    }
    ASSERT_TRUE(dir_.WriteFile("all.lng", LanguageFileText("Soakish", all)));
    ASSERT_TRUE(dir_.WriteFile("some.lng", LanguageFileText("Partish", some)));
    reader_.language_dir = dir_.path();
    reader_.record_texts = false;
    ASSERT_TRUE(reader_.Load(PathBesideProgram(CONVERTER_DLL_NAME))) << reader_.error();
  }

  // Sets the reader's language for `source`.
  void Use(Source source) {
    const char* const names[] = {"Soakish", "Partish", "Otherish", "Soakish"};
    reader_.language_name = names[source];
    reader_.use_language_file = source == kSwitchOff ? 0 : 1;
    reader_.FillReaderHalf();
  }

  // The text that `text_id` has under `source`.
  std::string Expected(Source source, int text_id) {
    bool from_file = source == kFullFile || (source == kSomeEntries && text_id % 2 == 1);
    return from_file ? SoakText(text_id) : StringTableText(reader_.module(), text_id);
  }

  // Runs `step` kWarmUpCalls times, takes the counts, runs it `calls` times more and checks that
  // the counts grew by no more than the margins. `step` gets the call's number.
  void Soak(const char* what, int calls, const std::function<void(int)>& step) {
    // A step that fails stops the soak at once, rather than failing thousands of times.
    for (int i = 0; i < kWarmUpCalls && !HasFatalFailure(); ++i) step(i);
    ProcessCounts before = TakeProcessCounts();
    for (int i = 0; i < calls && !HasFatalFailure(); ++i) step(i);
    if (HasFatalFailure()) return;
    ProcessCounts after = TakeProcessCounts();
    printf("%s, %d calls: handles %u -> %u, busy heap bytes %llu -> %llu (blocks %u -> %u)\n", what,
           calls, before.handles, after.handles, static_cast<unsigned long long>(before.heap_bytes),
           static_cast<unsigned long long>(after.heap_bytes), before.heap_blocks,
           after.heap_blocks);
    EXPECT_GT(before.handles, 0u) << "the handle count sees no handle at all";
    EXPECT_LE(after.handles, before.handles + kHandleMargin);
    EXPECT_LE(after.heap_bytes, before.heap_bytes + kHeapByteMargin);
  }

  TempLanguageDir dir_;
  StandInReader reader_;
};

TEST_F(SoakTest, TextService) {
  std::vector<int32_t> numbers = {kTextTitle, kTextDescription, kTextFileType, kMenuId};
  for (int32_t command : CommandNumbers()) numbers.push_back(command);
  const int count = static_cast<int>(numbers.size());
  // Worked out before the counts are taken: every number under every source.
  std::vector<std::vector<std::string>> expected(kSourceCount);
  for (int source = 0; source < kSourceCount; ++source) {
    for (int n = 0; n < count; ++n) {
      expected[source].push_back(Expected(static_cast<Source>(source), numbers[n] + kTextIdOffset));
    }
  }
  PluginDescriptor& d = *reader_.descriptor();
  Soak("get_text", 20000, [&](int i) {
    Source source = static_cast<Source>(i / count % kSourceCount);
    Use(source);
    char out[256];
    int32_t length = d.get_text(reader_.use_language_file, 0, numbers[i % count], out, sizeof out);
    ASSERT_EQ(std::string(out, static_cast<size_t>(length)), expected[source][i % count]);
  });
}

TEST_F(SoakTest, Conversions) {
  // Each kind of ending: every kind of document the format makes, an empty body, a foreign
  // document, the damaged ones, the texts too large for the reader, and an allocation that fails.
  struct Document {
    std::string bytes;
    uint32_t tab_width;
    int32_t result;
    bool allocation_fails;
  };
  std::vector<Document> documents;
  for (const DocumentKind& kind : DocumentKinds()) {
    documents.push_back({kind.make(3000), kind.tab_width, kConverted, false});
  }
  const DocumentKind plainest = DocumentKinds().front();
  documents.push_back({EmptyBodyDocument(), 4, kConverted, false});
  documents.push_back({ForeignDocuments().front(), 4, kNotThisFormat, false});
  for (const std::string& corrupt : CorruptDocuments()) {
    documents.push_back({corrupt, 4, kNotThisFormat, false});
  }
  for (const FormatExample& e : OversizedExamples()) {
    documents.push_back({e.document, e.tab_width, kOutOfMemory, false});
  }
  documents.push_back({plainest.make(3000), plainest.tab_width, kOutOfMemory, true});
  Soak("conversions", 5000, [&](int i) {
    const Document& doc = documents[i % documents.size()];
    reader_.allocations_until_failure = doc.allocation_fails ? 0 : -1;
    Conversion c = reader_.Convert(doc.bytes, doc.tab_width);
    ASSERT_EQ(c.result, doc.result) << "document " << i % documents.size();
    // The stand-in keeps a record of every call; cleared, it keeps its capacity and so stays put.
    reader_.detect_calls.clear();
    reader_.recode_calls.clear();
  });
  reader_.allocations_until_failure = -1;
}

TEST_F(SoakTest, DialogOpenings) {
  std::vector<DialogUnderTest> kinds = AllDialogs();
  PluginDescriptor& d = *reader_.descriptor();
  Soak("dialog openings", 500, [&](int i) {
    const DialogUnderTest& kind = kinds[i % kinds.size()];
    Source source = static_cast<Source>(i / 6 % kSourceCount);
    Use(source);
    DialogScript script;
    // OK, and what Escape sends: every dialog has both, the About box no Cancel button.
    script.press = i % 2 == 0 ? DialogPress::kOkButton : DialogPress::kEscapeCommand;
    script.tick_ms = 10;
    script.safety_ms = 5000;
    DialogRun run = RunDialogUnderTest(d, kind, script);
    ASSERT_TRUE(run.opened) << kind.name;
    ASSERT_FALSE(run.timed_out) << kind.name;
    ASSERT_EQ(run.shown.caption, Expected(source, kind.texts[0].text_id)) << kind.name;
  });
}

}  // namespace
