// The text service behind the descriptor's get_text slot.
#include "plugin/text_service.h"

#include "plugin/plugin.h"

static bool IsServedTextNumber(int32_t id) {
  return (id >= 1 && id <= 3) || (id >= 50 && id <= 52);
}

int32_t WINAPI GetPluginText(int32_t, uint32_t, int32_t id, char* out, int32_t max) {
  out[0] = '\0';
  if (!IsServedTextNumber(id)) return 0;
  return LoadStringA(module_handle, static_cast<UINT>(id + 1010), out, max);
}
