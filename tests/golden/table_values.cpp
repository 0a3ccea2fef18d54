// Writes what the golden values pin of the option and command tables, as the plug-in's own code
// gives it: the option names in the order of their fields, the stored form of the defaults as the
// codec stores the options of a zeroed buffer, and the command numbers, one KEY=VALUE a line.
// ./make.sh golden builds the target that runs it and pins the values from what it wrote.
//
//   table_values OUT
#include <stdio.h>
#include <string.h>

#include "options/option_codec.h"
#include "ui/command_table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: table_values OUT\n");
    return 2;
  }
  FILE* out = fopen(argv[1], "wb");
  if (out == NULL) {
    fprintf(stderr, "table_values: cannot write %s\n", argv[1]);
    return 1;
  }
  const char zeroed[kOptionValuesSize] = {};
  OptionState defaults;
  ParseOptionText(zeroed, &defaults);
  char stored[kOptionValuesSize] = {};
  StoreOptionText(defaults, stored);
  const char* field = stored;
  for (int32_t place = 1; place <= kOptionCount; ++place) {
    fprintf(out, "OPTION_NAME=%s\nOPTION_DEFAULT=%s\n", OptionOfField(place).name, field);
    field += strlen(field) + 1;
  }
  for (const CommandSpec& command : kCommandTable) {
    fprintf(out, "COMMAND_ID=%d\n", static_cast<int>(command.command_id));
  }
  return fclose(out) == 0 ? 0 : 1;
}
