// The test format's byte work: the signature, the text's length and the mapping of the body.
//
// The fast code reads the body 16 bytes at a time with SSE2 (every x86 processor the reader runs
// on has it); the plain reference at the end of the file is the same rule one byte at a time, for
// the tests and the fuzz target to compare the fast code with.
#include "convert/body_map.h"

#include <emmintrin.h>
#include <stddef.h>
#include <string.h>

#include "base/portable.h"

static const char kSignature[] = CONVERTER_SIGNATURE;

const uint32_t kChunk = 16;

bool StartsWithSignature(const uint8_t* data, uint32_t length) {
  return length >= kSignatureLength && memcmp(data, kSignature, kSignatureLength) == 0;
}

static __m128i LoadChunk(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

static void StoreChunk(uint8_t* p, __m128i chunk) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), chunk);
}

// One bit for each byte of the chunk that is a tab.
static uint32_t TabMask(__m128i chunk) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t'))));
}

// The sum of the 16 byte lanes of `lanes`.
static uint32_t SumLanes(__m128i lanes) {
  __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(halves) +
                               _mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
}

static uint32_t CountTabs(const uint8_t* body, uint32_t length) {
  const __m128i tab = _mm_set1_epi8('\t');
  uint32_t tabs = 0;
  uint32_t i = 0;
  // A compare gives 0xFF (-1) in each lane that holds a tab, so subtracting it counts the tab in
  // that lane. The four compares of a block are added first, which counts up to 4 per lane, and a
  // lane holds at most 255, so the lanes are summed after at most 63 blocks.
  while (length - i >= 4 * kChunk) {
    uint32_t blocks = (length - i) / (4 * kChunk);
    if (blocks > 63) blocks = 63;
    __m128i lanes = _mm_setzero_si128();
    for (uint32_t k = 0; k < blocks; ++k, i += 4 * kChunk) {
      const uint8_t* p = body + i;
      __m128i ab = _mm_add_epi8(_mm_cmpeq_epi8(LoadChunk(p), tab),
                                _mm_cmpeq_epi8(LoadChunk(p + kChunk), tab));
      __m128i cd = _mm_add_epi8(_mm_cmpeq_epi8(LoadChunk(p + 2 * kChunk), tab),
                                _mm_cmpeq_epi8(LoadChunk(p + 3 * kChunk), tab));
      lanes = _mm_sub_epi8(lanes, _mm_add_epi8(ab, cd));
    }
    tabs += SumLanes(lanes);
  }
  for (; length - i >= kChunk; i += kChunk) {
    tabs += SumLanes(_mm_sub_epi8(_mm_setzero_si128(), _mm_cmpeq_epi8(LoadChunk(body + i), tab)));
  }
  for (; i < length; ++i) tabs += body[i] == '\t';
  return tabs;
}

// The text is the body with each tab's one byte replaced by tab_width bytes. Reckoned in 64 bits:
// tabs <= length < 2^32 and tab_width < 2^32, so nothing wraps here.
bool MappedLength(const uint8_t* body, uint32_t length, uint32_t tab_width, uint32_t* text_length) {
  uint32_t tabs = CountTabs(body, length);
  uint64_t total = static_cast<uint64_t>(length - tabs) + static_cast<uint64_t>(tabs) * tab_width;
  if (total > UINT32_MAX) return false;
  *text_length = static_cast<uint32_t>(total);
  return true;
}

// The chunk with every NUL turned into a space: the compare gives 0xFF where a byte is 0, which
// keeps the space's bits there and adds them to a zero byte.
static __m128i NulsToSpaces(__m128i chunk) {
  __m128i nuls = _mm_cmpeq_epi8(chunk, _mm_setzero_si128());
  return _mm_or_si128(chunk, _mm_and_si128(nuls, _mm_set1_epi8(' ')));
}

// Maps the 16 body bytes at `in`, already loaded as `bytes`, to `out`, and gives the position
// behind their text. Every store may run ahead of the text it belongs to, with bytes that later
// stores overwrite; MapBody says why that is safe and how much room it needs.
//
// The chunk is stored whole first. Each tab then gets a chunk of spaces at its place, and the body
// from the byte behind the tab is loaded again and stored behind those spaces, shifted by one more
// tab's growth. The places come from the tab mask alone, so the loads of one chunk do not wait for
// each other.
static uint8_t* MapChunk(const uint8_t* in, __m128i bytes, uint32_t tab_width, uint8_t* out) {
  const ptrdiff_t growth = static_cast<ptrdiff_t>(tab_width) - 1;  // -1 when tabs are dropped
  StoreChunk(out, NulsToSpaces(bytes));
  for (uint32_t tabs = TabMask(bytes); tabs != 0; tabs &= tabs - 1) {
    ptrdiff_t at = CountTrailingZeros(tabs);
    StoreChunk(out + at, _mm_set1_epi8(' '));
    out += growth;
    StoreChunk(out + at + 1, NulsToSpaces(LoadChunk(in + at + 1)));
  }
  return out + kChunk;
}

// Why the stores may run ahead: each holds the right bytes from its start up to the place of the
// next tab, and the stores come in the order of their starts, so every byte is last written by a
// store that holds it rightly. A chunk's stores start no later than the position behind its text
// and end at most a chunk after it; what lies there is written again by the next chunk, or by the
// plain code that maps the last bytes.
//
// So while a block of four chunks, and the chunk that its last reload reaches into, lie in the
// body, and the block's text, as long as it can be, and one chunk more fit in the text, the block
// is mapped here. A block without a tab, which is most blocks of most texts, is stored at once.
// Tabs wider than a chunk, which no reader uses for text, are left to the plain code.
void MapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
             uint32_t text_length) {
  const uint8_t* in = body;
  const uint8_t* const in_end = body + length;
  uint8_t* const out_end = out + text_length;
  const ptrdiff_t chunk = kChunk;
  const ptrdiff_t block = 4 * chunk;
  if (tab_width <= kChunk) {
    const ptrdiff_t room = block * (tab_width == 0 ? 1 : static_cast<ptrdiff_t>(tab_width)) + chunk;
    while (in_end - in >= block + chunk && out_end - out >= room) {
      __m128i a = LoadChunk(in);
      __m128i b = LoadChunk(in + chunk);
      __m128i c = LoadChunk(in + 2 * chunk);
      __m128i d = LoadChunk(in + 3 * chunk);
      if ((TabMask(a) | TabMask(b) | TabMask(c) | TabMask(d)) == 0) {
        StoreChunk(out, NulsToSpaces(a));
        StoreChunk(out + chunk, NulsToSpaces(b));
        StoreChunk(out + 2 * chunk, NulsToSpaces(c));
        StoreChunk(out + 3 * chunk, NulsToSpaces(d));
        out += block;
      } else {
        for (const uint8_t* p = in; p < in + block; p += chunk) {
          out = MapChunk(p, LoadChunk(p), tab_width, out);
        }
      }
      in += block;
    }
  }
  ReferenceMapBody(in, static_cast<uint32_t>(in_end - in), tab_width, out,
                   static_cast<uint32_t>(out_end - out));
}

bool ReferenceMappedLength(const uint8_t* body, uint32_t length, uint32_t tab_width,
                           uint32_t* text_length) {
  uint64_t total = 0;
  for (uint32_t i = 0; i < length; ++i) total += body[i] == '\t' ? tab_width : 1;
  if (total > UINT32_MAX) return false;
  *text_length = static_cast<uint32_t>(total);
  return true;
}

// The text's length follows from the body; it is a parameter for the same call as MapBody.
void ReferenceMapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
                      uint32_t) {
  uint32_t j = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (body[i] == '\t') {
      for (uint32_t k = 0; k < tab_width; ++k) out[j++] = ' ';
    } else {
      out[j++] = body[i] == '\0' ? ' ' : body[i];
    }
  }
}
