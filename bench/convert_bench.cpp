// Measures the plug-in's convert callback on the format's kinds of document, each of about 64 MiB
// of text, against the least work any converter must do (a copy of the text), against the floor of
// a converter that reckons the text's length first (that pass alone, and the copy), and against
// one conversion by the format's plain rule (for a format that decodes, a compressed one say, one
// pass of its plain decoding: the least work for that format), in one process under the same
// allocator. Prints the best of several rounds of each and the ratios.
//   convert_bench [--ways] [PLUGIN]   (default: the plug-in built beside the program)
// --ways times each way of the format's fast code that this processor runs too, as the converter
// would take it whatever it would choose here, and prints them in a second table.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "convert/format_examples.h"
#include "convert/text_rules.h"
#include "profile.h"
#include "kit/reader/stand_in_reader.h"

const uint32_t kTextSize = 64u << 20;
const int kRounds = 7;

// A fresh block, the way the plug-in gets one for the reader.
static uint8_t* NewBlock(uint32_t size) {
  return static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, size));
}

// Reads `length` bytes once, so that a copy that writes less than the body still reads all of it.
static uint32_t ReadOnce(const uint8_t* p, uint32_t length) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += p[i];
  return sum;
}
static volatile uint32_t read_sum;

static double Now() {
  static LARGE_INTEGER frequency;
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A way to turn the document into a block; it gives the block, or NULL when it failed.
struct Method {
  const char* name;
  std::function<void*()> run;
  double best;
};

// What a method that makes no block gives when it ran well.
static char no_block;

// Times one run of `method` and keeps the best; the block is released after the clock has
// stopped. False when the run failed.
static bool TimeOnce(Method& method) {
  double start = Now();
  void* block = method.run();
  double seconds = Now() - start;
  if (block == NULL) return false;
  if (block != &no_block) GlobalFree(block);
  if (seconds < method.best) method.best = seconds;
  return true;
}

// The converter's text, checked once against the plain rule before anything is timed.
static bool ConvertsAsTheReference(const ConvertCallback convert, const std::string& doc,
                                   uint32_t tab_width, const std::string& expected,
                                   StandInReader& reader) {
  char* text = NULL;
  int32_t length = 0;
  if (convert(reinterpret_cast<const uint8_t*>(doc.data()), static_cast<int32_t>(doc.size()), &text,
              &length, tab_width, 0) != 0) {
    return false;
  }
  reader.recode_calls.clear();
  bool same = length == static_cast<int32_t>(expected.size()) &&
              memcmp(text, expected.data(), expected.size()) == 0;
  GlobalFree(text);
  return same;
}

// The rows of the second table, one per document, printed after the first.
static std::vector<std::string> way_rows;

// The document converted by `rule` as the converter converts it: the parse, the length, a block of
// the converter's size, the mapping. NULL when a step failed.
static uint8_t* ConvertByRule(const TextRule& rule, const std::string& document,
                              uint32_t tab_width) {
  FormatDocument parsed;
  if (ParseDocument(reinterpret_cast<const uint8_t*>(document.data()),
                    static_cast<uint32_t>(document.size()), &parsed) != kFormatDone) {
    return NULL;
  }
  uint32_t length = 0;
  uint8_t* block = NULL;
  if (rule.text_length(&parsed, tab_width, &length) == kFormatDone) {
    block = NewBlock(length + parsed.body_start);
  }
  if (block != NULL && rule.map_text(parsed, tab_width, block, length) != kFormatDone) {
    GlobalFree(block);
    block = NULL;
  }
  ReleaseDocument(&parsed);
  return block;
}

// The text of `way`, checked once against the plain rule before anything is timed.
static bool MapsAsTheReference(const TextRule& way, const std::string& document, uint32_t tab_width,
                               const std::string& expected) {
  uint8_t* block = ConvertByRule(way, document, tab_width);
  if (block == NULL) return false;
  bool same = memcmp(block, expected.data(), expected.size()) == 0;
  GlobalFree(block);
  return same;
}

static std::function<void*()> TimedConversion(const TextRule& rule, const std::string& document,
                                              uint32_t tab_width) {
  return
      [&rule, &document, tab_width]() -> void* { return ConvertByRule(rule, document, tab_width); };
}

// Runs every method in turn within each round, so that a noisy moment of the machine falls on
// all of them alike, and prints one row; with `ways`, keeps a row of the second table too. False
// when a run failed.
static bool MeasureKind(const DocumentKind& kind, ConvertCallback convert, StandInReader& reader,
                        const std::vector<TextRule>& ways) {
  const std::string document = kind.make(kTextSize);
  const uint8_t* doc = reinterpret_cast<const uint8_t*>(document.data());
  const uint32_t doc_length = static_cast<uint32_t>(document.size());
  const uint32_t body_start = BodyStart(document);
  const uint8_t* body = doc + body_start;
  const uint32_t body_length = doc_length - body_start;
  const uint32_t tab_width = kind.tab_width;
  const std::string expected = ReferenceText(document, tab_width);
  const uint32_t text_length = static_cast<uint32_t>(expected.size());
  bool ok = ConvertsAsTheReference(convert, document, tab_width, expected, reader);
  std::vector<Method> methods = {
      {"ConvertText",
       [&]() -> void* {
         char* text = NULL;
         int32_t length = 0;
         int32_t result =
             convert(doc, static_cast<int32_t>(doc_length), &text, &length, tab_width, 0);
         reader.recode_calls.clear();
         return result == 0 ? text : NULL;
       },
       1e9},
      // The least work of any converter, whatever the text's size against the body's: a block of
      // the converter's size, the text's bytes written once (copied from the body as far as it
      // reaches, the rest filled) and the body read once.
      {"copy",
       [&]() -> void* {
         uint8_t* block = NewBlock(text_length + body_start);
         if (block == NULL) return NULL;
         const uint32_t copied = text_length < body_length ? text_length : body_length;
         memcpy(block, body, copied);
         if (text_length > copied) memset(block + copied, ' ', text_length - copied);
         if (body_length > copied) read_sum = ReadOnce(body + copied, body_length - copied);
         return block;
       },
       1e9},
      // The converter's first pass alone: the text's length. With the copy it is the least that
      // a converter that reckons the length before it allocates must do.
      {"length",
       [&]() -> void* {
         FormatDocument parsed;
         if (ParseDocument(doc, doc_length, &parsed) != kFormatDone) return NULL;
         uint32_t length = 0;
         FormatAnswer answer = kConverterRule.text_length(&parsed, tab_width, &length);
         ReleaseDocument(&parsed);
         return answer == kFormatDone ? &no_block : NULL;
       },
       1e9},
      {"memcpy of the document",
       [&]() -> void* {
         uint8_t* block = NewBlock(doc_length);
         if (block != NULL) memcpy(block, doc, doc_length);
         return block;
       },
       1e9},
      // One conversion by the plain rule: the parse, the length, the block, the mapping.
      {"plain rule", TimedConversion(kPlainRule, document, tab_width), 1e9},
  };
  // Each way as the converter would take it. Its text too is checked before anything is timed.
  const size_t first_way = methods.size();
  for (const TextRule& way : ways) {
    ok = ok && MapsAsTheReference(way, document, tab_width, expected);
    methods.push_back({way.name, TimedConversion(way, document, tab_width), 1e9});
  }
  for (int round = 0; ok && round < kRounds; ++round) {
    for (Method& m : methods) ok = ok && TimeOnce(m);
  }
  if (!ok) return false;
  const double conv_s = methods[0].best, copy_s = methods[1].best;
  const double floor_s = methods[2].best + copy_s;
  printf(
      "| %-66s | %5.0f | %6.1f | %6.1f | %6.1f | %6.1f | %6.1f | %6.1f | %9.2f | %10.2f | %10.2f "
      "| %10.2f |\n",
      kind.name.c_str(), text_length / 1048576.0, conv_s * 1e3, copy_s * 1e3, methods[2].best * 1e3,
      floor_s * 1e3, methods[3].best * 1e3, methods[4].best * 1e3, conv_s / copy_s,
      conv_s / floor_s, methods[4].best / copy_s, conv_s / methods[4].best);
  fflush(stdout);
  std::string row = "| " + kind.name;
  for (size_t i = first_way; i < methods.size(); ++i) {
    char cell[64];
    snprintf(cell, sizeof cell, " | %6.1f | %4.2f", methods[i].best * 1e3,
             methods[i].best / copy_s);
    row += cell;
  }
  way_rows.push_back(row + " |");
  return true;
}

int main(int argc, char** argv) {
  const bool time_ways = argc > 1 && strcmp(argv[1], "--ways") == 0;
  const int plugin_arg = time_ways ? 2 : 1;
  std::string plugin = argc > plugin_arg ? argv[plugin_arg] : PathBesideProgram(CONVERTER_DLL_NAME);
  const std::vector<TextRule> ways = time_ways ? FastWays(true) : std::vector<TextRule>();
  StandInReader reader;
  reader.record_texts = false;       // HostRecode leaves the text as it is and copies nothing
  reader.fill_fresh_blocks = false;  // the converter's block as fresh as the copy's
  if (!reader.Load(plugin)) {
    fprintf(stderr, "convert_bench: %s\n", reader.error().c_str());
    return 1;
  }
  printf(
      "about 64 MiB of text, best of %d rounds, each run into a fresh GlobalAlloc block; times in "
      "ms\n",
      kRounds);
  printf("| %-66s | %5s | %6s | %6s | %6s | %6s | %6s | %6s | %9s | %10s | %10s | %10s |\n",
         "document", "MiB", "conv", "copy", "length", "floor", "memcpy", "plain", "conv/copy",
         "conv/floor", "plain/copy", "conv/plain");
  printf(
      "|%s|-------|--------|--------|--------|--------|--------|--------|-----------|------------|"
      "------------|------------|\n",
      std::string(68, '-').c_str());
  for (const DocumentKind& kind : DocumentKinds()) {
    if (!MeasureKind(kind, reader.descriptor()->convert, reader, ways)) {
      fprintf(stderr, "convert_bench: %s: a run failed, or the text differs from the reference\n",
              kind.name.c_str());
      return 1;
    }
  }
  if (time_ways && kFastWayCount == 0) {
    printf("\nthe format has no fast code: the converter takes the plain rule\n");
  } else if (time_ways) {
    // Each way's time and its ratio to the copy, per document; the ways this processor does not
    // run are named below the table.
    std::string header = "\n| document", rule = "|---";
    for (const TextRule& way : ways) {
      header += std::string(" | ") + way.name + " ms | /copy";
      rule += "|---|---";
    }
    printf("%s |\n%s|\n", header.c_str(), rule.c_str());
    for (const std::string& row : way_rows) printf("%s\n", row.c_str());
    for (const TextRule& way : FastWays(false)) printf("not run here: %s\n", way.name);
  }
  return 0;
}
