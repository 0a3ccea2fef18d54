// The few things that differ between compilers, wrapped once so the rest of the code stays plain
// C++: MSVC spells bit scans and the processor's feature query as intrinsics, GCC and clang as
// builtins; GCC and clang compile instructions beyond the build's baseline only in functions
// marked for them, MSVC in any function.
#ifndef BASE_PORTABLE_H
#define BASE_PORTABLE_H

#include <stdint.h>

#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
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

// Marks a function whose code may use SSSE3, which the build's baseline (SSE2) does not have. Only
// call it where ProcessorHasSsse3 says the processor runs it.
#if defined(_MSC_VER)
#define USES_SSSE3
#else
#define USES_SSSE3 __attribute__((target("ssse3")))
#endif

// True when the processor runs SSSE3 instructions (the feature query's leaf 1, bit 9 of ECX).
inline bool ProcessorHasSsse3() {
#if defined(_MSC_VER)
  int registers[4];
  __cpuid(registers, 1);
  return (registers[2] >> 9 & 1) != 0;
#else
  unsigned int eax, ebx, ecx, edx;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3) != 0;
#endif
}

#endif
