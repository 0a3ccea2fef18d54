// texts: every text that the reader can ask get_text for, and where each came from.
#include <stdio.h>

#include "kit/contract/text_lookup.h"
#include "kit/shared/files.h"
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/language_match.h"
#include "kit/workbench/language_template.h"
#include "kit/workbench/plugin_open.h"
#include "kit/workbench/text_ids.h"
#include "kit/workbench/verbs.h"

// Prints each text that get_text serves beside its source, and tests the plug-in's answer against
// a second lookup made here. With the language switch on, it first settles which file the plug-in
// takes and loads that file's text; with the switch off the file name stays empty and each row
// reads "built-in". The rows then ask the plug-in and LookupText for the same text, and a
// difference counts as a finding. Bad input ends the run before the table is printed, while
// findings let it finish and only change the exit code.
int RunTexts(const Arguments& arguments) {
  StandInReader reader;
  int code = OpenPlugin(arguments, &reader);
  if (code != kExitOk) return code;
  const PluginDescriptor& d = *reader.descriptor();
  // The plug-in did load, so a get_text that fails this test is a finding about the plug-in and
  // not bad input. It has to come before ServedTextNumbers and PluginText, which work through the
  // descriptor.
  if (!HasCallback(arguments, reinterpret_cast<const void*>(d.get_text), "get_text")) {
    return kExitFindings;
  }

  // The file that the plug-in will load, as it tells, read here too so that each text can name its
  // line.
  std::string file_name, file_text, error, identity;
  if (reader.use_language_file != 0) {
    if (!LanguageIdentity(arguments, reader.module(), &identity)) return kExitBadInput;
    // A file too big for the workbench could be the one the plug-in takes: say so, not guess.
    for (const std::string& name : LanguageFileNames(reader.language_dir)) {
      WIN32_FILE_ATTRIBUTE_DATA data;
      std::string path = PathInDirectory(reader.language_dir, name);
      // The size comes in two 32-bit halves, and the low one alone would mislead: a file of 4 GiB
      // plus 10 bytes has a low half of 10. A file whose attributes cannot be read is not refused
      // here.
      if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
          (data.nFileSizeHigh != 0 || data.nFileSizeLow > kLargestLanguageFile)) {
        return ReportBadInput(arguments, path + " has more than the " +
                                             std::to_string(kLargestLanguageFile >> 20) +
                                             " MiB the workbench takes");
      }
    }
    std::vector<int32_t> ids;
    // get_text goes by text number, language files by text identifier, hence the offset.
    for (int32_t number : ServedTextNumbers(d)) ids.push_back(number + kTextIdOffset);
    // A false result is an error; success with an empty file_name means that no file serves the
    // language.
    if (!TakenLanguageFile(&reader, reader.language_dir, reader.language_name, ids, &file_name,
                           &error)) {
      return ReportBadInput(arguments, error);
    }
    if (!file_name.empty() && !ReadWholeFile(PathInDirectory(reader.language_dir, file_name),
                                             kLargestLanguageFile, &file_text, &error)) {
      return ReportBadInput(arguments, error);
    }
    printf("language      %s: %s\n", reader.language_name.c_str(),
           file_name.empty() ? "no file in the directory serves it; built-in texts only"
                             : PathInDirectory(reader.language_dir, file_name).c_str());
  } else {
    printf("language      switch off: built-in texts only\n");
  }

  int findings = 0;
  printf("number  id    from               text\n");
  for (int32_t number : ServedTextNumbers(d)) {
    const TextUse use = {number + kTextIdOffset, number, kNoDialog, 0, ""};
    std::string text = PluginText(d, reader.use_language_file, use.text_number);
    // Zero-filled afresh for each text, so it is a valid empty string even when the lookup below
    // is skipped.
    std::vector<char> entry(kTextBufferSize, '\0');
    int line = 0;
    // An entry that is absent or empty stores no characters, so line stays 0 and the text counts
    // as built-in, the same rule by which LoadText falls back to the string table.
    if (!file_name.empty() &&
        LookupText(file_text.c_str(), use.text_id, entry.data(), kTextBufferSize) > 0) {
      line = EntryLine(file_text, use.text_id);
    }
    std::string from = line > 0 ? file_name + ":" + std::to_string(line) : "built-in";
    printf("%-7d %-5d %-18s %s\n", use.text_number, use.text_id, from.c_str(), Shown(text).c_str());
    // Only a text with an entry in the file is compared; a built-in one has nothing here to be
    // held against.
    if (line > 0 && text != entry.data()) {
      printf("out of order: text %d is not the file's entry %s\n", use.text_number,
             Shown(entry.data()).c_str());
      ++findings;
    }
  }
  return findings == 0 ? kExitOk : kExitFindings;
}
