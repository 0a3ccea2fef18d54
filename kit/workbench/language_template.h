// The plug-in's language files as the plug-in defines them: their identity line, and a complete
// file for a new language (the header, then every identifier that the plug-in asks for with its
// built-in English text, CR LF throughout).
#ifndef KIT_WORKBENCH_LANGUAGE_TEMPLATE_H
#define KIT_WORKBENCH_LANGUAGE_TEMPLATE_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kit/workbench/arguments.h"

// The plug-in's own title in its string table, which reads the same as the identity line of its
// language files; "" when it has none.
std::string PluginIdentity(HMODULE module);

// The identity line: --identity when it is given, else the plug-in's own title in its string
// table, which reads the same. False, with the reason printed, when there is neither.
bool LanguageIdentity(const Arguments& arguments, HMODULE module, std::string* identity);

// An entry for each of `ids`, with its built-in text from `module`'s string table, after a
// comment for each use that TextUses() knows; `language` becomes the second line. `texts_found`
// counts the identifiers that have a built-in text.
std::string LanguageTemplate(HMODULE module, const std::string& identity,
                             const std::string& language, const std::vector<int32_t>& ids,
                             int* texts_found);

#endif
