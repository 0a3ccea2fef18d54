// Mapping a test-format body into the reader's text.
//
// The body is read 16 bytes at a time with SSE2 compares (every x86 processor the reader runs on
// has SSE2): the tab count is summed per byte lane, and the mapping finds the next tab or NUL in
// each chunk and copies the plain run before it with the chunk's own store, so that plain text
// costs about what memcpy costs and no library call is made per run.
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
  // that lane. A lane holds at most 255, so the lanes are summed after at most 255 chunks.
  while (length - i >= kChunk) {
    uint32_t chunks = (length - i) / kChunk;
    if (chunks > 255) chunks = 255;
    __m128i lanes = _mm_setzero_si128();
    for (uint32_t k = 0; k < chunks; ++k, i += kChunk) {
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(LoadChunk(body + i), tab));
    }
    tabs += SumLanes(lanes);
  }
  for (; i < length; ++i) tabs += body[i] == '\t';
  return tabs;
}

// The text is the body with each tab's one byte replaced by tab_width bytes. Reckoned in 64 bits:
// tabs <= length < 2^32 and tab_width < 2^32, so nothing wraps here.
static bool TextLength(uint32_t length, uint32_t tabs, uint32_t tab_width, uint32_t* text_length) {
  uint64_t total = static_cast<uint64_t>(length - tabs) + static_cast<uint64_t>(tabs) * tab_width;
  if (total > UINT32_MAX) return false;
  *text_length = static_cast<uint32_t>(total);
  return true;
}

bool MappedLength(const uint8_t* body, uint32_t length, uint32_t tab_width, uint32_t* text_length) {
  return TextLength(length, CountTabs(body, length), tab_width, text_length);
}

static void StoreChunk(uint8_t* p, __m128i chunk) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), chunk);
}

// One bit for each byte of the chunk that is a tab or a NUL.
static uint32_t SpecialMask(__m128i chunk) {
  __m128i tabs = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t'));
  __m128i nuls = _mm_cmpeq_epi8(chunk, _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(tabs, nuls)));
}

// Writes the text of one body byte at `out` and gives the position behind it. A tab's spaces are
// stored as a whole chunk when it fits before `out_end`.
static uint8_t* PutByte(uint8_t c, uint32_t tab_width, uint8_t* out, const uint8_t* out_end) {
  if (c == '\0') {
    *out = ' ';
    return out + 1;
  }
  if (c != '\t') {
    *out = c;
    return out + 1;
  }
  if (tab_width <= kChunk && out_end - out >= static_cast<ptrdiff_t>(kChunk)) {
    StoreChunk(out, _mm_set1_epi8(' '));
  } else if (tab_width != 0) {  // with width 0 nothing is written, and `out` may be null
    memset(out, ' ', tab_width);
  }
  return out + tab_width;
}

void MapBody(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
             uint32_t text_length) {
  const uint8_t* in = body;
  const uint8_t* const in_end = body + length;
  const uint8_t* const out_end = out + text_length;
  const ptrdiff_t chunk = kChunk;
  // Stores may run ahead of the text written so far, but never past its end: whatever they leave
  // behind the current position is overwritten by the bytes that belong there. So while a whole
  // chunk fits on both sides, each chunk is copied at once, and when it holds a tab or NUL only the
  // run before the first of them is kept; the scan goes on behind that byte.
  while (in_end - in >= chunk && out_end - out >= chunk) {
    __m128i bytes = LoadChunk(in);
    StoreChunk(out, bytes);
    uint32_t specials = SpecialMask(bytes);
    if (specials == 0) {
      in += chunk;
      out += chunk;
      continue;
    }
    uint32_t run = CountTrailingZeros(specials);
    in += run;
    out = PutByte(*in++, tab_width, out + run, out_end);
  }
  while (in < in_end) out = PutByte(*in++, tab_width, out, out_end);
}

bool ReferenceMappedLength(const uint8_t* body, uint32_t length, uint32_t tab_width,
                           uint32_t* text_length) {
  uint64_t total = 0;
  for (uint32_t i = 0; i < length; ++i) total += body[i] == '\t' ? tab_width : 1;
  if (total > UINT32_MAX) return false;
  *text_length = static_cast<uint32_t>(total);
  return true;
}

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
