// Prints the texts that the reader asks the plug-in for (get_text 1, 2, 3, 50, 51 and 52), from the
// string table, or in a translation when a language name is given: then the reader's language
// directory is the "languages" folder beside this program and language files are switched on.
// The texts are printed as they come, in the code page of their language.
//   show_texts PLUGIN [LANGUAGE_NAME]
#include <stdio.h>

#include <string>

#include "tools/reader/stand_in_reader.h"

// A text of several lines, its later lines indented under the first.
static void PrintText(int32_t id, const char* text) {
  printf("  %2d: ", id);
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      printf("\n      ");
      ++p;
    } else {
      putchar(*p);
    }
  }
  putchar('\n');
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: show_texts PLUGIN [LANGUAGE_NAME]\n");
    return 2;
  }
  StandInReader reader;
  if (argc == 3) {
    reader.language_dir = PathBesideProgram("languages");
    reader.language_name = argv[2];
    reader.use_language_file = 1;
  }
  if (!reader.Load(argv[1])) {
    fprintf(stderr, "show_texts: %s\n", reader.error().c_str());
    return 1;
  }
  printf("texts (%s):\n", argc == 3 ? argv[2] : "string table");
  for (int32_t id : {1, 2, 3, 50, 51, 52}) {
    char text[1024];
    reader.descriptor()->get_text(reader.use_language_file, 0, id, text, sizeof text);
    PrintText(id, text);
  }
  return 0;
}
