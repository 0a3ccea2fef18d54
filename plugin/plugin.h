// The host boundary: the entry-point routine and the exported entry point, which write the
// plug-in's state (contract/entry_state.h).
#ifndef PLUGIN_PLUGIN_H
#define PLUGIN_PLUGIN_H

#include "contract/entry_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry();

#endif
