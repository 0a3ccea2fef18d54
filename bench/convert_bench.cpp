// Measures the plug-in's convert callback on four kinds of 64 MiB test document against the least
// work any converter must do, and against a plain byte-by-byte conversion, in one process under
// the same allocator. Prints the best of several rounds of each and the ratios.
//   convert_bench [PLUGIN]   (default: the plug-in built beside the program)
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>

#include "convert/body_map.h"
#include "tools/reader/stand_in_reader.h"

const uint32_t kDocumentSize = 64u << 20;
const int kRounds = 7;

// A kind of document: tabs and NULs at gaps drawn evenly from a range (no tabs when the largest
// tab gap is 0), converted with `tab_width`.
struct DocumentKind {
  const char* name;
  uint32_t tab_gap_min, tab_gap_max;
  uint32_t nul_gap_min, nul_gap_max;
  uint32_t tab_width;
};

const DocumentKind kKinds[] = {
    {"plain text, no tabs, a NUL every MiB", 0, 0, 1u << 20, 1u << 20, 4},
    {"a tab every 32 to 96 bytes, a NUL every 2 to 6 KiB", 32, 96, 2048, 6144, 4},
    {"a tab every 64 bytes, a NUL every 4 KiB", 64, 64, 4096, 4096, 4},
    {"a tab every 4 to 12 bytes, tab width 8, a NUL every 0.5 to 1 KiB", 4, 12, 512, 1024, 8},
};

// A fresh block, the way the plug-in gets one for the reader.
static uint8_t* NewBlock(uint32_t size) {
  return static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, size));
}

// A fixed pseudo-random sequence, so that every run sees the same documents.
struct Random {
  uint32_t state = 12345;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
  uint32_t Between(uint32_t low, uint32_t high) { return low + Next() % (high - low + 1); }
};

// Puts `value` into the body at gaps drawn from [gap_min, gap_max].
static void Scatter(uint8_t* doc, uint8_t value, uint32_t gap_min, uint32_t gap_max,
                    Random& random) {
  for (uint32_t i = kSignatureLength + random.Between(0, gap_max); i < kDocumentSize;
       i += random.Between(gap_min, gap_max)) {
    doc[i] = value;
  }
}

// The signature, then lines of letters, then the kind's tabs and NULs.
static uint8_t* MakeDocument(const DocumentKind& kind) {
  uint8_t* doc = NewBlock(kDocumentSize);
  if (doc == NULL) return NULL;
  memcpy(doc, CONVERTER_SIGNATURE, kSignatureLength);
  Random random;
  for (uint32_t i = kSignatureLength; i < kDocumentSize; ++i) {
    uint32_t r = random.Next();
    doc[i] = r % 80 == 0 ? '\n' : static_cast<uint8_t>('a' + r % 26);
  }
  if (kind.tab_gap_max != 0) Scatter(doc, '\t', kind.tab_gap_min, kind.tab_gap_max, random);
  Scatter(doc, '\0', kind.nul_gap_min, kind.nul_gap_max, random);
  return doc;
}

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

// Times one run of `method` and keeps the best; the block is released after the clock has
// stopped. False when the run failed.
static bool TimeOnce(Method& method) {
  double start = Now();
  void* block = method.run();
  double seconds = Now() - start;
  if (block == NULL) return false;
  GlobalFree(block);
  if (seconds < method.best) method.best = seconds;
  return true;
}

// The converter's text, checked once against the plain reference before anything is timed.
static bool ConvertsAsTheReference(const ConvertCallback convert, const uint8_t* doc,
                                   uint32_t tab_width, uint32_t text_length,
                                   StandInReader& reader) {
  char* text = NULL;
  int32_t length = 0;
  if (convert(doc, static_cast<int32_t>(kDocumentSize), &text, &length, tab_width, 0) != 0) {
    return false;
  }
  reader.recode_calls.clear();
  uint8_t* expected = NewBlock(text_length);
  bool same = expected != NULL && length == static_cast<int32_t>(text_length);
  if (same) {
    ReferenceMapBody(doc + kSignatureLength, kDocumentSize - kSignatureLength, tab_width, expected,
                     text_length);
    same = memcmp(text, expected, text_length) == 0;
  }
  GlobalFree(expected);
  GlobalFree(text);
  return same;
}

// Runs every method in turn within each round, so that a noisy moment of the machine falls on
// all of them alike, and prints one row. False when a run failed.
static bool MeasureKind(const DocumentKind& kind, ConvertCallback convert, StandInReader& reader) {
  uint8_t* doc = MakeDocument(kind);
  if (doc == NULL) return false;
  const uint8_t* body = doc + kSignatureLength;
  const uint32_t body_length = kDocumentSize - kSignatureLength;
  const uint32_t tab_width = kind.tab_width;
  uint32_t text_length = 0;
  bool ok = ReferenceMappedLength(body, body_length, tab_width, &text_length) &&
            ConvertsAsTheReference(convert, doc, tab_width, text_length, reader);
  Method methods[] = {
      {"ConvertText",
       [&]() -> void* {
         char* text = NULL;
         int32_t length = 0;
         int32_t result =
             convert(doc, static_cast<int32_t>(kDocumentSize), &text, &length, tab_width, 0);
         reader.recode_calls.clear();
         return result == 0 ? text : NULL;
       },
       1e9},
      // The least work of any converter: a block of the text's size, the body copied into it and
      // the rest filled.
      {"copy",
       [&]() -> void* {
         uint8_t* block = NewBlock(text_length + kSignatureLength);
         if (block == NULL) return NULL;
         memcpy(block, body, body_length);
         if (text_length > body_length) {
           memset(block + body_length, ' ', text_length - body_length);
         }
         return block;
       },
       1e9},
      {"memcpy of the document",
       [&]() -> void* {
         uint8_t* block = NewBlock(kDocumentSize);
         if (block != NULL) memcpy(block, doc, kDocumentSize);
         return block;
       },
       1e9},
      {"plain byte loop",
       [&]() -> void* {
         uint32_t length = 0;
         if (!ReferenceMappedLength(body, body_length, tab_width, &length)) return NULL;
         uint8_t* block = NewBlock(length + kSignatureLength);
         if (block != NULL) ReferenceMapBody(body, body_length, tab_width, block, length);
         return block;
       },
       1e9},
  };
  for (int round = 0; ok && round < kRounds; ++round) {
    for (Method& m : methods) ok = ok && TimeOnce(m);
  }
  GlobalFree(doc);
  if (!ok) return false;
  const double copy_s = methods[1].best;
  printf("| %-66s | %5.0f | %6.1f | %6.1f | %6.1f | %6.1f | %11.2f | %11.2f | %11.2f |\n",
         kind.name, text_length / 1048576.0, methods[0].best * 1e3, copy_s * 1e3,
         methods[2].best * 1e3, methods[3].best * 1e3, methods[0].best / copy_s,
         methods[0].best / methods[2].best, methods[3].best / copy_s);
  fflush(stdout);
  return true;
}

int main(int argc, char** argv) {
  std::string plugin = argc > 1 ? argv[1] : PathBesideProgram(CONVERTER_DLL_NAME);
  StandInReader reader;
  reader.record_texts = false;       // HostRecode leaves the text as it is and copies nothing
  reader.fill_fresh_blocks = false;  // the converter's block as fresh as the copy's
  if (!reader.Load(plugin)) {
    fprintf(stderr, "convert_bench: %s\n", reader.error().c_str());
    return 1;
  }
  printf(
      "64 MiB documents, best of %d rounds, each run into a fresh GlobalAlloc block; times in "
      "ms\n",
      kRounds);
  printf("| %-66s | %5s | %6s | %6s | %6s | %6s | %11s | %11s | %11s |\n", "document", "MiB",
         "conv", "copy", "memcpy", "plain", "conv/copy", "conv/memcpy", "plain/copy");
  printf(
      "|%s|-------|--------|--------|--------|--------|-------------|-------------|-------------|"
      "\n",
      std::string(68, '-').c_str());
  for (const DocumentKind& kind : kKinds) {
    if (!MeasureKind(kind, reader.descriptor()->convert, reader)) {
      fprintf(stderr, "convert_bench: %s: a run failed, or the text differs from the reference\n",
              kind.name);
      return 1;
    }
  }
  return 0;
}
