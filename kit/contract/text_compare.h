// Text equality where the plug-in defines it by lstrcmpA and lstrcmpiA. The Windows build calls
// exactly those (they compare under the locale's rules); native test builds use a byte-wise
// stand-in, so locale-dependent cases are tested under Windows only.
#ifndef KIT_CONTRACT_TEXT_COMPARE_H
#define KIT_CONTRACT_TEXT_COMPARE_H

bool TextsEqual(const char* a, const char* b);
bool TextsEqualIgnoringCase(const char* a, const char* b);

#endif
