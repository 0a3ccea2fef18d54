// Measures the plug-in's convert callback on a 64 MiB test document against memcpy of the same
// bytes into a fresh block, and against a plain byte-by-byte conversion, in one process under the
// same allocator. Prints the best of several runs of each and its ratio to memcpy.
//   convert_bench [PLUGIN]   (default: mtffconv.dll beside the program)
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>

#include "tools/reader/stand_in_reader.h"

const uint32_t kDocumentSize = 64u << 20;
const uint32_t kTabWidth = 4;
const int kRuns = 7;

// A fresh block, the way the plug-in gets one for the reader.
static uint8_t* NewBlock(uint32_t size) {
  return static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED, size));
}

// The signature, then lines of letters with a tab about every 64 bytes and a NUL about every
// 4 KiB, from a fixed pseudo-random sequence so that every run sees the same document.
static uint8_t* MakeDocument() {
  uint8_t* doc = NewBlock(kDocumentSize);
  if (doc == NULL) return NULL;
  memcpy(doc, "//mtff//", 8);
  uint32_t state = 12345;
  for (uint32_t i = 8; i < kDocumentSize; ++i) {
    state = state * 1103515245u + 12345u;
    uint32_t r = state >> 8;
    if (r % 4096 == 0) {
      doc[i] = '\0';
    } else if (r % 64 == 1) {
      doc[i] = '\t';
    } else if (r % 80 == 2) {
      doc[i] = '\n';
    } else {
      doc[i] = static_cast<uint8_t>('a' + r % 26);
    }
  }
  return doc;
}

// The conversion written the plain way, for comparison: a byte loop to count the tabs, one
// block, and a byte loop to map.
static uint8_t* PlainConvert(const uint8_t* doc, uint32_t length) {
  uint32_t tabs = 0;
  for (uint32_t i = 8; i < length; ++i) tabs += doc[i] == '\t';
  uint8_t* out = NewBlock(length + tabs * (kTabWidth - 1));
  if (out == NULL) return NULL;
  uint8_t* p = out;
  for (uint32_t i = 8; i < length; ++i) {
    uint8_t c = doc[i];
    if (c == '\t') {
      for (uint32_t k = 0; k < kTabWidth; ++k) *p++ = ' ';
    } else {
      *p++ = c == '\0' ? ' ' : c;
    }
  }
  return out;
}

static double Now() {
  static LARGE_INTEGER frequency;
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The best time of kRuns runs of `run`, which gives the block it made; the block is released
// after the clock has stopped. A run that gives no block counts as a failure.
static double BestSeconds(const std::function<void*()>& run) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    double start = Now();
    void* block = run();
    double seconds = Now() - start;
    if (block == NULL) return -1;
    GlobalFree(block);
    if (seconds < best) best = seconds;
  }
  return best;
}

int main(int argc, char** argv) {
  std::string plugin = argc > 1 ? argv[1] : PathBesideProgram("mtffconv.dll");
  StandInReader reader;
  reader.record_texts = false;  // HostRecode leaves the text as it is and copies nothing
  if (!reader.Load(plugin)) {
    fprintf(stderr, "convert_bench: %s\n", reader.error().c_str());
    return 1;
  }
  uint8_t* doc = MakeDocument();
  if (doc == NULL) {
    fprintf(stderr, "convert_bench: no memory for the document\n");
    return 1;
  }

  ConvertCallback convert = reader.descriptor()->convert;
  double convert_s = BestSeconds([&]() -> void* {
    char* text = NULL;
    int32_t length = 0;
    int32_t result =
        convert(doc, static_cast<int32_t>(kDocumentSize), &text, &length, kTabWidth, 0);
    reader.recode_calls.clear();
    return result == 0 ? text : NULL;
  });
  double memcpy_s = BestSeconds([&]() -> void* {
    uint8_t* block = NewBlock(kDocumentSize);
    if (block != NULL) memcpy(block, doc, kDocumentSize);
    return block;
  });
  double plain_s = BestSeconds([&]() -> void* { return PlainConvert(doc, kDocumentSize); });
  if (convert_s < 0 || memcpy_s < 0 || plain_s < 0) {
    fprintf(stderr, "convert_bench: a run failed (out of memory or a refused conversion)\n");
    return 1;
  }

  printf("64 MiB document, tab width 4, best of %d runs, each into a fresh GlobalAlloc block\n",
         kRuns);
  printf("| %-26s | %8s | %8s | %13s |\n", "method", "ms", "MiB/s", "ratio to copy");
  printf("|----------------------------|----------|----------|---------------|\n");
  struct Row {
    const char* name;
    double seconds;
  } rows[] = {{"memcpy", memcpy_s},
              {"ConvertText (the plug-in)", convert_s},
              {"plain byte-by-byte loop", plain_s}};
  for (const Row& r : rows) {
    printf("| %-26s | %8.1f | %8.0f | %13.2f |\n", r.name, r.seconds * 1e3,
           kDocumentSize / 1048576.0 / r.seconds, r.seconds / memcpy_s);
  }
  GlobalFree(doc);
  return 0;
}
