// Byte-wise stand-in for lstrcmpA and lstrcmpiA in native test builds: ASCII case folding only.
#include "kit/contract/text_compare.h"

static unsigned char FoldAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool TextsEqual(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

bool TextsEqualIgnoringCase(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  while (*x != '\0' && FoldAscii(*x) == FoldAscii(*y)) ++x, ++y;
  return FoldAscii(*x) == FoldAscii(*y);
}
