// Running and ending the plug-in's modal dialogs.
#include "lang/modal_dialog.h"

#include "contract/entry_state.h"

int32_t RunModalDialog(int template_id, HWND parent, DLGPROC procedure, LPARAM parameter) {
  // The result can be an address, as after OK in the Options dialog; it fits because pointers are
  // 32 bits here.
  return static_cast<int32_t>(
      DialogBoxParamA(module_handle, MAKEINTRESOURCEA(template_id), parent, procedure, parameter));
}

DialogLanguage PluginDialogLanguage() {
  const PluginDescriptor& d = plugin_descriptor;
  return DialogLanguage{module_handle, d.language_dir, d.language_name, &d.use_language_file};
}

INT_PTR EndModalDialog(HWND dialog, INT_PTR result) {
  // EndDialog only marks the dialog for closing: DialogBoxParamA returns after the procedure has
  // returned.
  EndDialog(dialog, result);
  return TRUE;
}
