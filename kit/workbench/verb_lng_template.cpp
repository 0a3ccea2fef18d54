// lng-template: the skeleton of a new language file, ready to translate.
#include <stdio.h>

#include "kit/contract/language_header.h"
#include "kit/contract/text_lookup.h"
#include "kit/shared/files.h"
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/language_sources.h"
#include "kit/workbench/language_template.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/text_ids.h"
#include "kit/workbench/verbs.h"

// One comment line per use, so the translator sees where the text appears; a line break within
// it (a control's text may hold one) is written as an escape, so that the comment stays one line.
static std::string Comments(int32_t text_id) {
  std::string comments;
  for (const TextUse& use : TextUses()) {
    if (use.text_id == text_id) comments += "; " + EscapedText(use.what) + "\r\n";
  }
  if (comments.empty()) comments = "; where the plug-in shows this text could not be told\r\n";
  return comments;
}

std::string PluginIdentity(HMODULE module) {
  char text[kLanguageHeaderBytes] = "";
  LoadStringA(module, static_cast<UINT>(kTextIdOffset + kTextTitle), text, sizeof text);
  return text;
}

bool LanguageIdentity(const Arguments& arguments, HMODULE module, std::string* identity) {
  if (arguments.Has("--identity")) {
    *identity = arguments.Value("--identity");  // never empty: the parser refuses that
    return true;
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
    // Nothing is translated yet: lng-check counts a marked entry as waiting for its translator,
    // whatever its text, so that it never takes a text of the template for a translation.
    file += std::string(kTranslateMark) + " the plug-in's English text\r\n";
    if (!english.empty()) file += EnglishRecord(english) + "\r\n";
    file += std::to_string(id) + "=" + english + "\r\n";
  }
  return file;
}

// Whether `text` holds a CR without an LF behind it, or an LF without a CR before it.
static bool HasLoneLineBreak(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const bool cr_lf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (cr_lf) ++i;
    if (!cr_lf && (text[i] == '\r' || text[i] == '\n')) return true;
  }
  return false;
}

// Each text that the plug-in, reading the file by its own rule into the reader's buffer, would
// not give back as it is, with the reason; `written` counts the texts the file holds.
static std::vector<std::string> TextsNotReadBack(HMODULE module, const std::string& file,
                                                 int* written) {
  std::vector<std::string> problems;
  *written = 0;
  for (int32_t id : TranslatableTextIds()) {
    char text[4096] = "";
    if (LoadStringA(module, static_cast<UINT>(id), text, sizeof(text)) == 0) continue;
    ++*written;
    std::vector<char> back(kTextBufferSize, '\0');
    LookupText(file.c_str(), id, back.data(), kTextBufferSize);
    const std::string original = text;
    if (original == back.data()) continue;
    std::string why = "the plug-in would give back " + Shown(back.data());
    if (original.find("\\r\\n") != std::string::npos) {
      why = "it holds the characters \\r\\n, which the plug-in reads as a line break";
    } else if (HasLoneLineBreak(original)) {
      why =
          "it holds a CR or an LF alone, which a line of a language file cannot hold: it is "
          "written as a line break (\\r\\n), and the plug-in gives back CR LF there";
    } else if (original.size() >= static_cast<size_t>(kTextBufferSize)) {
      why = "it has " + std::to_string(original.size()) + " characters, and the reader's buffer " +
            "holds " + std::to_string(kTextBufferSize - 1);
    }
    problems.push_back("text " + std::to_string(id) + " cannot be written as it is: " + why);
  }
  return problems;
}

int RunLanguageTemplate(const Arguments& arguments) {
  const std::string& language = arguments.positional[1];
  if (language.empty() || language.find_first_of("\r\n") != std::string::npos) {
    return ReportBadInput(arguments, "the language name must be one non-empty line");
  }
  // The plug-in reads a line of digits and '=' as an entry, wherever it stands.
  size_t digits = language.find_first_not_of("0123456789");
  if (digits > 0 && digits != std::string::npos && language[digits] == '=') {
    return ReportBadInput(arguments, "the language name " + language + " would read as an entry");
  }
  if (!OutIsNoInput(arguments, 1)) return kExitBadInput;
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
  std::string file =
      LanguageTemplate(reader.module(), identity, language, TranslatableTextIds(), &texts);
  if (texts == 0) {
    return ReportBadInput(arguments,
                          "the plug-in has none of the texts it asks for in its string table: "
                          "there is nothing to translate");
  }
  int written = 0;
  std::vector<std::string> problems = TextsNotReadBack(reader.module(), file, &written);
  for (const std::string& problem : problems) {
    fprintf(stderr, "workbench %s: %s\n", arguments.verb->name, problem.c_str());
  }
  code = problems.empty() ? kExitOk : kExitFindings;
  if (!arguments.Has("--out")) {
    WriteOutputBytes(file.data(), file.size());
    return code;
  }
  std::string error;
  if (!WriteWholeFile(arguments.Value("--out"), file.data(), file.size(), &error))
    return ReportBadInput(arguments, error);
  // In lng-check's words: every entry that the plug-in may take, none translated yet.
  const int entries = static_cast<int>(TranslatableTextIds().size());
  printf("wrote %s: %d texts for %s (0 of %d entries translated; %d not yet)\n",
         arguments.Value("--out").c_str(), written, language.c_str(), entries, entries);
  return code;
}
