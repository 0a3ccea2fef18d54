// The few things that differ between compilers, wrapped once so the rest of the code stays plain
// C++: MSVC spells bit scans as intrinsics, GCC and clang as builtins.
#ifndef BASE_PORTABLE_H
#define BASE_PORTABLE_H

#include <stdint.h>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

// The number of zero bits below the lowest set bit of `bits`, which must not be 0.
inline uint32_t CountTrailingZeros(uint32_t bits) {
#if defined(_MSC_VER)
  unsigned long index;
  _BitScanForward(&index, bits);
  return static_cast<uint32_t>(index);
#else
  return static_cast<uint32_t>(__builtin_ctz(bits));
#endif
}

#endif
