// Text equality under the Windows locale's rules.
#include "plugin/text_compare.h"

#include <windows.h>

bool TextsEqual(const char* a, const char* b) { return lstrcmpA(a, b) == 0; }

bool TextsEqualIgnoringCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }
