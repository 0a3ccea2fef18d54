// What the plug-in's module holds for the translator's verbs, read from its resources alone (the
// kit's resource reader, kit/reader/resource_reader.h): the identifiers of its string table, and
// its dialog templates with each control's identifier, class and text.
#ifndef KIT_WORKBENCH_PLUGIN_RESOURCES_H
#define KIT_WORKBENCH_PLUGIN_RESOURCES_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

// The identifiers of the string table are the reader's StringTableIds.
#include "kit/reader/resource_reader.h"

struct TemplateControl {
  int32_t id;
  std::string kind;  // "static text", "button", "check box", "radio button", "group box", ...
  std::string text;  // the text in the template; "" for none or an ordinal
};

struct DialogTemplate {
  int32_t id;  // the template's resource identifier; 0 for a named template
  std::string caption;
  std::vector<TemplateControl> controls;
};

// Every dialog template of `module`, standard or extended, each read within its bytes; one that
// does not parse is left out.
std::vector<DialogTemplate> DialogTemplates(HMODULE module);

#endif
