// Opens each of the plug-in's three dialogs through the stand-in reader and saves a picture of it
// as the user sees it, painted, as a BMP file.
//   render_dialogs PLUGIN OUT_DIR SUFFIX [LANGUAGE_DIR LANGUAGE_NAME]
// writes OUT_DIR/options-SUFFIX.bmp, about-SUFFIX.bmp and goto-SUFFIX.bmp. With a language
// directory and name the reader's language switch is on, so the dialogs take their texts from the
// matching language file.
#include <stdio.h>

#include <string>

#include "kit/reader/dialog_driver.h"
#include "kit/reader/stand_in_reader.h"

namespace {

struct Dialog {
  const char* name;
  int32_t command_id;  // 0: the Options dialog, from the show_options slot
};

// The template's two commands, About and Go-to, whose pictures the README shows.
const Dialog kDialogs[] = {{"options", 0}, {"about", 51}, {"goto", 52}};

int32_t Open(PluginDescriptor& d, const Dialog& dialog, HWND owner) {
  if (dialog.command_id == 0) return d.show_options(owner);
  for (int32_t i = 0; i < d.command_count; ++i) {
    if (d.commands[i].command_id == dialog.command_id) return d.commands[i].handler(owner);
  }
  return -1;
}

// Renders one dialog; false, with a message, when it did not open or could not be pictured.
bool Render(StandInReader& reader, const Dialog& dialog, const std::string& path) {
  DialogScript script;
  script.take_picture = true;
  script.press = DialogPress::kEscapeCommand;
  DialogRun run =
      RunDialog([&](HWND owner) { return Open(*reader.descriptor(), dialog, owner); }, script);
  if (!run.opened || run.timed_out || run.picture.empty()) {
    fprintf(stderr, "render_dialogs: the %s dialog could not be pictured\n", dialog.name);
    return false;
  }
  if (!run.picture.SaveBmp(path)) {
    fprintf(stderr, "render_dialogs: cannot write %s\n", path.c_str());
    return false;
  }
  printf("%s: %d x %d\n", path.c_str(), run.picture.width, run.picture.height);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    fprintf(stderr, "usage: render_dialogs PLUGIN OUT_DIR SUFFIX [LANGUAGE_DIR LANGUAGE_NAME]\n");
    return 2;
  }
  StandInReader reader;
  if (argc == 6) {
    reader.language_dir = argv[4];
    reader.language_name = argv[5];
    reader.use_language_file = 1;
  }
  if (!reader.Load(argv[1])) {
    fprintf(stderr, "render_dialogs: %s\n", reader.error().c_str());
    return 1;
  }
  bool all = true;
  for (const Dialog& dialog : kDialogs) {
    all = Render(reader, dialog,
                 std::string(argv[2]) + "\\" + dialog.name + "-" + argv[3] + ".bmp") &&
          all;
  }
  return all ? 0 : 1;
}
