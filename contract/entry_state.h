// The plug-in's half of the contract as the plug-in's own code reaches it: the descriptor that the
// entry hands the reader, and the module handle. plugin/ writes them (DllMain, the entry); the
// converter and the dialogs read them, and the Go-to dialog writes its position into the
// descriptor.
#ifndef CONTRACT_ENTRY_STATE_H
#define CONTRACT_ENTRY_STATE_H

#include "contract/descriptor.h"

// Set by DllMain on attach; every dialog template and string-table text is loaded through it.
extern HINSTANCE module_handle;

// The record handed to the reader; zero at load.
extern PluginDescriptor plugin_descriptor;

#endif
