// Near misses of a text, for the format's examples and the tests built on the profile's texts:
// the same text in the other letter case, or with its last byte changed, so that the cases follow
// the profile of any converter.
#ifndef BASE_TEXT_VARIANTS_H
#define BASE_TEXT_VARIANTS_H

#include <string>

// `text` with every ASCII letter in the other case. Equal to `text` when it holds no letter, so a
// case built on it belongs only where it differs.
inline std::string SwapLetterCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// `text` (not empty) with its last byte replaced by another one.
inline std::string WithLastByteChanged(std::string text) {
  text.back() = static_cast<char>(text.back() ^ 1);
  return text;
}

#endif
