// The host boundary: the module handle, the descriptor and the exported entry point.
#ifndef PLUGIN_PLUGIN_H
#define PLUGIN_PLUGIN_H

#include "plugin/descriptor.h"

// Set by DllMain on attach; every dialog template and string-table text is loaded through it.
extern HINSTANCE module_handle;

// The record handed to the reader; zero at load.
extern PluginDescriptor plugin_descriptor;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
extern "C" PluginDescriptor* WINAPI Tarnivel_Plugin_Entry();

#endif
