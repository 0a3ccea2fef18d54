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

// The same for AVX2: only call it where ProcessorHasAvx2 says the processor runs it.
#if defined(_MSC_VER)
#define USES_AVX2
#else
#define USES_AVX2 __attribute__((target("avx2")))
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

// True when the processor runs AVX2 instructions (leaf 7, bit 5 of EBX) and the system keeps the
// 32-byte registers whole when it switches threads: leaf 1 has the AVX and OSXSAVE bits, and the
// register state the system enables (XGETBV's XCR0) holds both the 16-byte and the 32-byte halves.
inline bool ProcessorHasAvx2() {
  const uint32_t kAvxAndOsxsave = 1u << 28 | 1u << 27, kWideRegisterState = 6;
#if defined(_MSC_VER)
  int registers[4];
  __cpuid(registers, 1);
  if ((static_cast<uint32_t>(registers[2]) & kAvxAndOsxsave) != kAvxAndOsxsave) return false;
  if ((_xgetbv(0) & kWideRegisterState) != kWideRegisterState) return false;
  __cpuidex(registers, 7, 0);
  return (registers[1] >> 5 & 1) != 0;
#else
  unsigned int eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & kAvxAndOsxsave) != kAvxAndOsxsave) {
    return false;
  }
  unsigned int state, state_high;
  __asm__("xgetbv" : "=a"(state), "=d"(state_high) : "c"(0));
  if ((state & kWideRegisterState) != kWideRegisterState) return false;
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2) != 0;
#endif
}

#endif
