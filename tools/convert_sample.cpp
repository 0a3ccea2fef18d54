// Converts a test-format document through the plug-in, as the reader would, and prints the
// result code, the text, the detected text code and the length.
//   convert_sample PLUGIN DOCUMENT [TAB_WIDTH]
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/reader/stand_in_reader.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: convert_sample PLUGIN DOCUMENT [TAB_WIDTH]\n");
    return 2;
  }
  std::ifstream file(argv[2], std::ios::binary);
  if (!file) {
    fprintf(stderr, "convert_sample: cannot read %s\n", argv[2]);
    return 2;
  }
  std::stringstream bytes;
  bytes << file.rdbuf();
  uint32_t tab_width = argc == 4 ? static_cast<uint32_t>(strtoul(argv[3], NULL, 10)) : 4;

  StandInReader reader;
  if (!reader.Load(argv[1])) {
    fprintf(stderr, "convert_sample: %s\n", reader.error().c_str());
    return 1;
  }
  Conversion c = reader.Convert(bytes.str(), tab_width);
  printf("result: %d\n", c.result);
  printf("text:\n%s\n", c.text.c_str());
  printf("detected code: %d\n", reader.text_code);
  printf("length: %d\n", c.length);
  return c.result == 2 ? 1 : 0;
}
