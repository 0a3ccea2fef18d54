// lng-template: the skeleton of a new language file, ready to translate.
#include <stdio.h>

#include "lang/language_header.h"
#include "profile.h"
#include "tools/workbench/language_template.h"
#include "tools/workbench/session.h"
#include "tools/workbench/text_ids.h"
#include "tools/workbench/verbs.h"

// Line breaks inside a text are written as the four characters backslash, r, backslash, n.
static std::string Escaped(const char* text) {
  std::string escaped;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      escaped += "\\r\\n";
      ++p;
    } else {
      escaped += *p;
    }
  }
  return escaped;
}

// One comment line per use, so the translator sees where the text appears.
static std::string Comments(int32_t text_id) {
  std::string comments;
  for (int i = 0; i < kTextUseCount; ++i) {
    if (kTextUses[i].text_id == text_id) comments += std::string("; ") + kTextUses[i].what + "\r\n";
  }
  return comments;
}

std::string LanguageTemplate(HMODULE module, const std::string& language) {
  std::string file = std::string(CONVERTER_IDENTITY_LINE) + "\r\n" + language + "\r\n";
  for (int32_t id : AskedTextIds()) {
    char text[4096];
    LoadStringA(module, static_cast<UINT>(id), text, sizeof(text));
    file += Comments(id) + std::to_string(id) + "=" + Escaped(text) + "\r\n";
  }
  return file;
}

std::string DefaultPluginPath() { return PathBesideProgram("mtffconv.dll"); }

int RunLanguageTemplate(const Arguments& arguments) {
  const std::string& language = arguments.positional[0];
  if (language.empty() || language.find_first_of("\r\n") != std::string::npos) {
    return ReportBadInput(arguments, "the language name must be one non-empty line");
  }
  Arguments load = arguments;
  load.positional = {arguments.Value("--plugin", DefaultPluginPath().c_str())};
  load.values.clear();
  StandInReader reader;
  if (!OpenPlugin(load, &reader)) return kExitBadInput;
  std::string file = LanguageTemplate(reader.module(), language);
  if (!arguments.Has("--out")) {
    fwrite(file.data(), 1, file.size(), stdout);
    return kExitOk;
  }
  std::string error;
  if (!WriteWholeFile(arguments.Value("--out"), file, &error))
    return ReportBadInput(arguments, error);
  printf("wrote %s: %d texts for %s\n", arguments.Value("--out").c_str(),
         static_cast<int>(AskedTextIds().size()), language.c_str());
  return kExitOk;
}
