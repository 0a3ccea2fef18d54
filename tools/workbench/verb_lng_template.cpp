// lng-template: the skeleton of a new language file, ready to translate.
#include <stdio.h>

#include "lang/language_header.h"
#include "tools/workbench/files.h"
#include "tools/workbench/language_sources.h"
#include "tools/workbench/language_template.h"
#include "tools/workbench/plugin_open.h"
#include "tools/workbench/text_ids.h"
#include "tools/workbench/verbs.h"

// One comment line per use, so the translator sees where the text appears.
static std::string Comments(int32_t text_id) {
  std::string comments;
  for (const TextUse& use : TextUses()) {
    if (use.text_id == text_id) comments += "; " + use.what + "\r\n";
  }
  return comments;
}

std::string PluginIdentity(HMODULE module) {
  char text[kLanguageHeaderBytes] = "";
  LoadStringA(module, static_cast<UINT>(kTextIdOffset + kTextTitle), text, sizeof text);
  return text;
}

bool LanguageIdentity(const Arguments& arguments, HMODULE module, std::string* identity) {
  if (arguments.Has("--identity")) {
    *identity = arguments.Value("--identity");
    if (!identity->empty()) return true;
    ReportBadInput(arguments, "--identity needs the identity line");
    return false;
  }
  *identity = PluginIdentity(module);
  if (!identity->empty()) return true;
  ReportBadInput(arguments, "the plug-in has no text " +
                                std::to_string(kTextIdOffset + kTextTitle) +
                                " (its title) to name its language files; give --identity TEXT");
  return false;
}

std::string LanguageTemplate(HMODULE module, const std::string& identity,
                             const std::string& language, const std::vector<int32_t>& ids,
                             int* texts_found) {
  std::string file = identity + "\r\n" + language + "\r\n";
  *texts_found = 0;
  for (int32_t id : ids) {
    char text[4096];
    int length = LoadStringA(module, static_cast<UINT>(id), text, sizeof(text));
    if (length > 0) ++*texts_found;
    // The English text that the entry translates, recorded so that lng-check can tell when the
    // plug-in's text has changed since.
    const std::string english = EscapedText(std::string(text, length > 0 ? length : 0));
    file += Comments(id);
    if (!english.empty()) file += EnglishRecord(english) + "\r\n";
    file += std::to_string(id) + "=" + english + "\r\n";
  }
  return file;
}

int RunLanguageTemplate(const Arguments& arguments) {
  const std::string& language = arguments.positional[1];
  if (language.empty() || language.find_first_of("\r\n") != std::string::npos) {
    return ReportBadInput(arguments, "the language name must be one non-empty line");
  }
  StandInReader reader;
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  std::string identity;
  if (!LanguageIdentity(arguments, reader.module(), &identity)) return kExitBadInput;
  // Both header lines with their CR LF must lie within the bytes the plug-in reads for them.
  size_t header = identity.size() + 2 + language.size() + 2;
  if (header > kLanguageHeaderBytes) {
    return ReportBadInput(arguments, "the header would have " + std::to_string(header) +
                                         " bytes, but the plug-in reads it from the first " +
                                         std::to_string(kLanguageHeaderBytes) +
                                         ": the language name is too long");
  }
  for (const std::string& note : LearnTextUses(&reader, identity)) {
    fprintf(stderr, "workbench lng-template: %s\n", note.c_str());
  }
  int texts = 0;
  std::string file = LanguageTemplate(reader.module(), identity, language, AskedTextIds(), &texts);
  if (texts == 0) {
    return ReportBadInput(arguments,
                          "the plug-in has none of the texts it asks for in its string table: "
                          "there is nothing to translate");
  }
  if (!arguments.Has("--out")) {
    fwrite(file.data(), 1, file.size(), stdout);
    return kExitOk;
  }
  std::string error;
  if (!WriteWholeFile(arguments.Value("--out"), file.data(), file.size(), &error))
    return ReportBadInput(arguments, error);
  printf("wrote %s: %d texts for %s\n", arguments.Value("--out").c_str(),
         static_cast<int>(AskedTextIds().size()), language.c_str());
  return kExitOk;
}
