// A DLL that a broken plug-in imports from, built where the loader does not look for it.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI MissingDependencyFunction() { return 0; }
