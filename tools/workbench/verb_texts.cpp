// texts: every text that the reader can ask get_text for, and where each came from.
#include <stdio.h>

#include "lang/text_lookup.h"
#include "tools/workbench/language_files.h"
#include "tools/workbench/session.h"
#include "tools/workbench/text_ids.h"
#include "tools/workbench/verbs.h"

int RunTexts(const Arguments& arguments) {
  StandInReader reader;
  if (!OpenPlugin(arguments, &reader)) return kExitBadInput;
  const PluginDescriptor& d = *reader.descriptor();
  if (d.get_text == NULL) return ReportBadInput(arguments, "the plug-in has no get_text callback");

  // The file that the plug-in will load, read here too so that each text can name its line.
  std::string file_name, file_text, error;
  if (reader.use_language_file != 0) {
    file_name = MatchingLanguageFile(reader.language_dir, reader.language_name);
    if (!file_name.empty())
      ReadWholeFile(JoinPath(reader.language_dir, file_name), &file_text, &error);
    printf("language      %s: %s\n", reader.language_name.c_str(),
           file_name.empty() ? "no file in the directory serves it; built-in texts only"
                             : JoinPath(reader.language_dir, file_name).c_str());
  } else {
    printf("language      switch off: built-in texts only\n");
  }

  int findings = 0;
  printf("number  id    from               text\n");
  for (int i = 0; i < kTextUseCount; ++i) {
    const TextUse& use = kTextUses[i];
    if (use.text_number == 0) continue;
    char text[1024];
    d.get_text(reader.use_language_file, 0, use.text_number, text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    char entry[1024] = "";
    int line = 0;
    if (!file_name.empty() &&
        LookupText(file_text.c_str(), use.text_id, entry, sizeof(entry)) > 0) {
      line = EntryLine(file_text, use.text_id);
    }
    std::string from = line > 0 ? file_name + ":" + std::to_string(line) : "built-in";
    printf("%-7d %-5d %-18s %s\n", use.text_number, use.text_id, from.c_str(), Shown(text).c_str());
    if (line > 0 && std::string(text) != entry) {
      printf("out of order: text %d is not the file's entry %s\n", use.text_number,
             Shown(entry).c_str());
      ++findings;
    }
  }
  return findings == 0 ? kExitOk : kExitFindings;
}
