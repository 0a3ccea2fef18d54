// The plug-in's dialog templates in the translator's verbs' terms, from the kit's resource reader.
#include "kit/workbench/plugin_resources.h"

namespace {

// What a control is, from its class and style, in the words of the messages.
std::string ControlKind(uint16_t class_ordinal, const std::string& class_name, uint32_t style) {
  if (class_ordinal == 0x0082 || lstrcmpiA(class_name.c_str(), "Static") == 0) {
    return "static text";
  }
  if (class_ordinal == 0x0081 || lstrcmpiA(class_name.c_str(), "Edit") == 0) return "edit field";
  if (class_ordinal == 0x0085 || lstrcmpiA(class_name.c_str(), "ComboBox") == 0) return "list";
  if (class_ordinal == 0x0080 || lstrcmpiA(class_name.c_str(), "Button") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return "check box";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return "radio button";
      case BS_GROUPBOX:
        return "group box";
      default:
        return "button";
    }
  }
  return "control";
}

}  // namespace

std::vector<DialogTemplate> DialogTemplates(HMODULE module) {
  std::vector<DialogTemplate> dialogs;
  for (const ModuleDialog& module_dialog : ModuleDialogs(module)) {
    DialogTemplate dialog;
    dialog.id = module_dialog.id;
    dialog.caption = module_dialog.fields.caption;
    for (const DialogItemFields& c : module_dialog.fields.controls) {
      const uint16_t class_ordinal =
          c.window_class.kind == TemplateField::kOrdinal ? c.window_class.ordinal : 0;
      dialog.controls.push_back(
          {c.id, ControlKind(class_ordinal, c.window_class.text, c.style), c.text.text});
    }
    dialogs.push_back(dialog);
  }
  return dialogs;
}
