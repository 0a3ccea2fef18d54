// The size of OptionValues, the stored form of the options that the reader may keep: a number of
// the contract, whatever the options. No Windows headers, so the pure option codec takes it too.
#ifndef CONTRACT_OPTION_VALUES_SIZE_H
#define CONTRACT_OPTION_VALUES_SIZE_H

#include <stdint.h>

const uint32_t kOptionValuesSize = 268;

#endif
