// Writes the format fuzz target's seeds and dictionary from the format's examples, so that they
// follow the format and the profile of any converter:
//   make_seeds DIRECTORY DICTIONARY [FORMAT_WORDS]
// Each seed is a tab width (4 bytes, little-endian) and a document: every example, the foreign
// documents, the damaged ones, the empty body and each kind of document at a few sizes. The
// dictionary holds the empty body's document (what every document begins with), the examples' tab
// widths, and the format's own words where the format folder has them.
#include <stdio.h>

#include <set>
#include <string>

#include "convert/format_examples.h"

static std::string Word(uint32_t value) {
  std::string word;
  for (int i = 0; i < 4; ++i) word += static_cast<char>(value >> (8 * i) & 0xFF);
  return word;
}

static bool WriteFile(const std::string& path, const std::string& data) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == NULL) return false;
  bool written = fwrite(data.data(), 1, data.size(), f) == data.size();
  return fclose(f) == 0 && written;
}

// A dictionary entry: every byte as \xNN, which the dictionary format reads back as written.
static std::string Entry(const std::string& name, const std::string& bytes) {
  std::string line = name + "=\"";
  char hex[5];
  for (unsigned char c : bytes) {
    snprintf(hex, sizeof hex, "\\x%02X", c);
    line += hex;
  }
  return line + "\"\n";
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: make_seeds DIRECTORY DICTIONARY [FORMAT_WORDS]\n");
    return 2;
  }
  const std::string directory = argv[1];
  int count = 0;
  bool ok = true;
  auto seed = [&](uint32_t tab_width, const std::string& document) {
    ok = ok && WriteFile(directory + "/seed" + std::to_string(++count), Word(tab_width) + document);
  };
  std::set<uint32_t> widths;
  for (const FormatExample& e : FormatExamples()) {
    seed(e.tab_width, e.document);
    widths.insert(e.tab_width);
  }
  for (const FormatExample& e : OversizedExamples()) {
    seed(e.tab_width, e.document);
    widths.insert(e.tab_width);
  }
  for (const std::string& document : ForeignDocuments()) seed(4, document);
  for (const std::string& document : CorruptDocuments()) seed(4, document);
  seed(4, EmptyBodyDocument());
  for (const DocumentKind& kind : DocumentKinds()) {
    for (uint32_t size : {100u, 4100u}) seed(kind.tab_width, kind.make(size));
  }

  std::string dictionary = "# Made by make_seeds from the format's examples.\n";
  if (EmptyBodyDocument().size() <= 64) dictionary += Entry("empty_body", EmptyBodyDocument());
  for (uint32_t width : widths) dictionary += Entry("width_" + std::to_string(width), Word(width));
  if (argc > 3) {
    FILE* f = fopen(argv[3], "rb");
    if (f == NULL) ok = false;
    for (int c; f != NULL && (c = fgetc(f)) != EOF;) dictionary += static_cast<char>(c);
    if (f != NULL) fclose(f);
  }
  ok = ok && WriteFile(argv[2], dictionary);
  if (!ok) {
    fprintf(stderr, "make_seeds: cannot write the seeds to %s or the dictionary %s\n",
            directory.c_str(), argv[2]);
    return 1;
  }
  return 0;
}
