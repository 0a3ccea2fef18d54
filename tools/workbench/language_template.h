// A complete language file for a new language: the header, then every identifier that the
// plug-in asks for with its built-in English text, CR LF throughout.
#ifndef TOOLS_WORKBENCH_LANGUAGE_TEMPLATE_H
#define TOOLS_WORKBENCH_LANGUAGE_TEMPLATE_H

#include <windows.h>

#include <string>

// The built-in texts come from `module`'s string table; `language` becomes the second line.
std::string LanguageTemplate(HMODULE module, const std::string& language);

// The file name of the plug-in that the translator's verbs use when --plugin is not given: the
// one beside the workbench.
std::string DefaultPluginPath();

#endif
