// Which dialog template the plug-in opens: the calls of its module that open a dialog from a
// template (DialogBoxParam and CreateDialogParam, by the template's name or from its bytes, in both
// character sets) are watched through the module's import table. The workbench tells the
// plug-in's dialogs apart by that template, whatever controls two of them share.
#ifndef KIT_WORKBENCH_TEMPLATE_WATCH_H
#define KIT_WORKBENCH_TEMPLATE_WATCH_H

#include <stdint.h>
#include <windows.h>

// No dialog opened from a dialog resource of the module's own with a number: none opened, or one
// from bytes built in memory, from a named resource or from another module's.
const int32_t kNoTemplate = 0;

// Watches `module` from construction to destruction for the first dialog it opens.
class TemplateWatch {
 public:
  explicit TemplateWatch(HMODULE module);
  ~TemplateWatch();
  TemplateWatch(const TemplateWatch&) = delete;
  TemplateWatch& operator=(const TemplateWatch&) = delete;

  // The resource identifier of the template of that dialog, or kNoTemplate.
  int32_t opened() const;
};

#endif
