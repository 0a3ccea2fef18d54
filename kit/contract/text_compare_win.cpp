// Text equality under the Windows locale's rules.
#include <windows.h>

#include "kit/contract/text_compare.h"

bool TextsEqual(const char* a, const char* b) { return lstrcmpA(a, b) == 0; }

bool TextsEqualIgnoringCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }
