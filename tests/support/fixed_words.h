// The words that every descriptor carries with the same values, set as the contract gives them:
// for the test plug-ins, which fill a descriptor of their own.
#ifndef TESTS_SUPPORT_FIXED_WORDS_H
#define TESTS_SUPPORT_FIXED_WORDS_H

#include "contract/descriptor.h"

inline void SetFixedWords(PluginDescriptor& d) {
  d.fixed_8 = kFixed8;
  d.fixed_16 = kFixed16;
  d.fixed_28 = kFixed28;
  d.fixed_36 = kFixed36;
  d.fixed_40 = kFixed40;
  d.fixed_44 = kFixed44;
  d.fixed_52 = kFixed52;
}

#endif
