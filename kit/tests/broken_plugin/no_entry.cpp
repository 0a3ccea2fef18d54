// A DLL that loads but does not export the plug-in entry, for the workbench's bad-input tests.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI SomethingElse() { return 0; }
