// The text service behind the descriptor's get_text slot.
#include "plugin/text_service.h"

#include "kit/contract/guards.h"
#include "lang/language_file.h"
#include "lang/load_text.h"
#include "plugin/plugin.h"
#include "plugin/text_numbers.h"

int32_t WINAPI GetPluginText(int32_t use_language_file, uint32_t, int32_t id, char* out,
                             int32_t max) {
  out[0] = '\0';
  if (!IsServedTextNumber(id)) return 0;
  int32_t text_id = id + kTextIdOffset;
  if (use_language_file == 0) {
    return LoadStringA(module_handle, static_cast<UINT>(text_id), out, max);
  }

  // The language text is searched for afresh and released before the call returns.
  const PluginDescriptor& d = plugin_descriptor;
  GlobalBlockGuard language_text(FindLanguageFile(d.language_dir, d.language_name));
  return LoadText(module_handle, static_cast<const char*>(language_text.get()), text_id, out, max);
}
