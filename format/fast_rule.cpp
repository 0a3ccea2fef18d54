// The test format's fast code: the text's length and the mapping of the body, the rule of
// rule.cpp with the same answers.
//
// It reads the body 16 bytes at a time with SSE2 (every x86 processor the reader runs on has it).
// Where the processor has more, a body with many tabs is mapped with SSSE3's byte shuffle, and one
// with few tabs 32 bytes at a time with AVX2. kFastWays lists the three ways (SSE2 alone, with
// SSSE3, with AVX2 too), so that the tests and the fuzz target run each whatever this processor
// would choose. The mapping leaves the last bytes behind its blocks, and tabs wider than a chunk,
// to the plain rule; the tests and the fuzz target hold the fast code against it.

#include <emmintrin.h>
#include <immintrin.h>
#include <stddef.h>
#include <string.h>
#include <tmmintrin.h>

#include "base/portable.h"
#include "convert/format.h"
#include "format/rule.h"

const uint32_t kChunk = 16;
const uint32_t kBlock = 4 * kChunk;  // the loops below take four chunks at a time

// How far ahead of the block it maps each loop asks for the body: a page. Into a fresh block every
// page of the text is a page fault, and the body's reads no longer keep pace with the mapping
// without the hint (a 64 MiB body with few tabs 2-3 ms faster on a machine with fast memory). A
// prefetch never faults, so it may point past the body.
const ptrdiff_t kPrefetchAhead = 4096;

static void PrefetchAhead(const uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(p) + kPrefetchAhead, _MM_HINT_T0);
}

static __m128i LoadChunk(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

static void StoreChunk(uint8_t* p, __m128i chunk) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), chunk);
}

// 0xFF, which is -1, in each byte lane of the chunk that holds a tab.
static __m128i TabLanes(__m128i chunk) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')); }

// One bit for each byte of the chunk that is a tab.
static uint32_t TabMask(__m128i chunk) {
  return static_cast<uint32_t>(_mm_movemask_epi8(TabLanes(chunk)));
}

// The sum of the 16 byte lanes of `lanes`.
static uint32_t SumLanes(__m128i lanes) {
  __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(halves) +
                               _mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
}

// The tab lanes of the four chunks at `p`, added: minus the number of tabs in each lane, at most 4.
static __m128i BlockTabLanes(const uint8_t* p) {
  return _mm_add_epi8(
      _mm_add_epi8(TabLanes(LoadChunk(p)), TabLanes(LoadChunk(p + kChunk))),
      _mm_add_epi8(TabLanes(LoadChunk(p + 2 * kChunk)), TabLanes(LoadChunk(p + 3 * kChunk))));
}

// The count reads the body as four streams, a quarter each, in one loop: memory serves four
// sequential streams at once faster than one (a third less time for 64 MiB on the machine where
// it was measured). Each step adds four blocks, at most 16 tabs per lane, and a lane holds at most
// 255, so the lanes are summed after at most 15 steps. The bytes behind the quarters are counted
// a block, a chunk and a byte at a time.
static uint32_t CountTabs(const uint8_t* body, uint32_t length) {
  const uint32_t quarter = length / 4 / kBlock * kBlock;
  uint32_t tabs = 0;
  uint32_t i = 0;
  while (i < quarter) {
    uint32_t steps = (quarter - i) / kBlock;
    if (steps > 15) steps = 15;
    __m128i lanes = _mm_setzero_si128();
    for (uint32_t k = 0; k < steps; ++k, i += kBlock) {
      const uint8_t* p = body + i;
      __m128i first = _mm_add_epi8(BlockTabLanes(p), BlockTabLanes(p + quarter));
      __m128i second = _mm_add_epi8(BlockTabLanes(p + 2 * quarter), BlockTabLanes(p + 3 * quarter));
      lanes = _mm_sub_epi8(lanes, _mm_add_epi8(first, second));
    }
    tabs += SumLanes(lanes);
  }
  i = 4 * quarter;
  for (; length - i >= kBlock; i += kBlock) {
    tabs += SumLanes(_mm_sub_epi8(_mm_setzero_si128(), BlockTabLanes(body + i)));
  }
  for (; length - i >= kChunk; i += kChunk) {
    tabs += SumLanes(_mm_sub_epi8(_mm_setzero_si128(), TabLanes(LoadChunk(body + i))));
  }
  for (; i < length; ++i) tabs += body[i] == '\t';
  return tabs;
}

// The text is the body with each tab's one byte replaced by tab_width bytes. Reckoned in 64 bits:
// tabs <= length < 2^32 and tab_width < 2^32, so nothing wraps here.
FormatAnswer FastTextLength(FormatDocument* document, uint32_t tab_width, uint32_t* text_length) {
  const uint32_t length = document->length - document->body_start;
  uint32_t tabs = CountTabs(document->data + document->body_start, length);
  uint64_t total = static_cast<uint64_t>(length - tabs) + static_cast<uint64_t>(tabs) * tab_width;
  if (total > UINT32_MAX) return kFormatTooLarge;
  *text_length = static_cast<uint32_t>(total);
  return kFormatDone;
}

// The chunk with every NUL turned into a space: the compare gives 0xFF where a byte is 0, which
// keeps the space's bits there and adds them to a zero byte.
static __m128i NulsToSpaces(__m128i chunk) {
  __m128i nuls = _mm_cmpeq_epi8(chunk, _mm_setzero_si128());
  return _mm_or_si128(chunk, _mm_and_si128(nuls, _mm_set1_epi8(' ')));
}

// `growth` where `shifted` holds, else 0, without a branch.
static ptrdiff_t GrowthIf(bool shifted, ptrdiff_t growth) {
  return growth & -static_cast<ptrdiff_t>(shifted);
}

// Maps the 16 body bytes at `in`, already loaded as `bytes`, to `out`, and gives the position
// behind their text. Every store may run ahead of the text it belongs to, with bytes that later
// stores overwrite; MapBlocksByChunks says why that is safe and how much room it needs.
//
// The chunk is stored whole first. Each tab then gets a chunk of spaces at its place, and the body
// from the byte behind the tab is loaded again and stored behind those spaces, shifted by one more
// tab's growth. The places come from the tab mask alone, so the loads of one chunk do not wait for
// each other. Where the number of tabs varies from chunk to chunk, the end of the loop over them
// is what a branch fails to predict, so the first kTabsWithoutBranch tabs are handled without a
// branch on whether they are there: a tab that is not there is put on the byte behind the chunk,
// with no growth, where the next chunk's stores write its spaces and its reload again.
template <int kTabsWithoutBranch>
static inline uint8_t* MapChunk(const uint8_t* in, __m128i bytes, uint32_t tab_width,
                                uint8_t* out) {
  const ptrdiff_t growth = static_cast<ptrdiff_t>(tab_width) - 1;  // -1 when tabs are dropped
  StoreChunk(out, NulsToSpaces(bytes));
  uint32_t tabs = TabMask(bytes);
  for (int k = 0; k < kTabsWithoutBranch; ++k, tabs &= tabs - 1) {
    ptrdiff_t at = CountTrailingZeros(tabs | 1u << kChunk);  // kChunk when there is none
    StoreChunk(out + at, _mm_set1_epi8(' '));
    out += GrowthIf(tabs != 0, growth);
    StoreChunk(out + at + 1, NulsToSpaces(LoadChunk(in + at + 1)));
  }
  for (; tabs != 0; tabs &= tabs - 1) {
    ptrdiff_t at = CountTrailingZeros(tabs);
    StoreChunk(out + at, _mm_set1_epi8(' '));
    out += growth;
    StoreChunk(out + at + 1, NulsToSpaces(LoadChunk(in + at + 1)));
  }
  return out + kChunk;
}

// The body that a block loop needs from the block's start: the block, and the chunk and the byte
// that its last reload reaches into.
const ptrdiff_t kBlockSpan = kBlock + kChunk + 1;

// The text that a block loop needs in front of it, for a tab width up to a chunk: the block's text
// as long as it can be, and a chunk and a byte more.
static ptrdiff_t BlockRoom(uint32_t tab_width) {
  return static_cast<ptrdiff_t>(kBlock * (tab_width == 0 ? 1 : tab_width) + kChunk + 1);
}

// Stores a block without a tab as it stands, and gives the position behind its text.
static inline uint8_t* StoreTabFreeBlock(__m128i a, __m128i b, __m128i c, __m128i d, uint8_t* out) {
  StoreChunk(out, NulsToSpaces(a));
  StoreChunk(out + kChunk, NulsToSpaces(b));
  StoreChunk(out + 2 * kChunk, NulsToSpaces(c));
  StoreChunk(out + 3 * kChunk, NulsToSpaces(d));
  return out + kBlock;
}

// Maps a block with tabs one chunk at a time, and gives the position behind its text.
template <int kTabsWithoutBranch>
static inline uint8_t* MapBlockByChunks(const uint8_t* in, uint32_t tab_width, uint8_t* out) {
  for (const uint8_t* p = in; p < in + kBlock; p += kChunk) {
    out = MapChunk<kTabsWithoutBranch>(p, LoadChunk(p), tab_width, out);
  }
  return out;
}

// Why the stores may run ahead: a chunk's stores start no earlier than its text, and come in the
// order of their starts; each that starts within the text holds the right bytes from its start up
// to the place of the next tab, so every byte of the text is last written by a store that holds it
// rightly. Behind the text they reach at most a chunk and a byte; what lies there is written again
// by the chunks that follow, or by the plain code that maps the last bytes.
//
// So while the block's span lies in the body and its room fits in the text, the block is mapped
// here. This loop serves bodies with more than one tab in 32 bytes, where nearly every block has
// tabs, so it does not look for a block without one first: the look cost more than the rare block
// it found saved. Each chunk's first two tabs are handled without a branch; a third or a fourth
// cost more in stores than the branches they saved. Gives the body position where it stopped, and
// moves `*out_at` behind the text mapped so far.
static const uint8_t* MapBlocksByChunks(const uint8_t* in, const uint8_t* in_end, uint8_t** out_at,
                                        uint8_t* out_end, uint32_t tab_width) {
  const ptrdiff_t room = BlockRoom(tab_width);
  uint8_t* out = *out_at;
  for (; in_end - in >= kBlockSpan && out_end - out >= room; in += kBlock) {
    PrefetchAhead(in);
    out = MapBlockByChunks<2>(in, tab_width, out);
  }
  *out_at = out;
  return in;
}

// The place of the one tab of a block whose tab mask is `high`:`low` (one bit per byte, the
// first byte's lowest). The half is picked without a branch: which half holds the tab is what a
// branch would fail to predict.
static ptrdiff_t OnlyTab(uint32_t low, uint32_t high) {
  uint32_t in_high = 0u - static_cast<uint32_t>(low == 0);  // all ones when the low half has none
  return CountTrailingZeros(low | (high & in_high)) + (in_high & 32);
}

// The same, or 64, behind the block, when it has no tab: bit 31 of the high half stands in for the
// tab when no other bit does, and the missing tab adds one.
static ptrdiff_t OnlyTabOrBehind(uint32_t low, uint32_t high) {
  return OnlyTab(low, high | 1u << 31) + ((low | high) == 0);
}

// Maps a block of four chunks with exactly one tab, at `at`. The chunks are stored first, those
// behind the tab's chunk shifted by the tab's growth; then the tab gets a chunk of spaces, and the
// body from the byte behind the tab is loaded again and stored behind them. The stores no longer
// come in the order of their starts, but every byte is still last written rightly: before the tab
// by its chunk's store alone, as the later chunks' stores start no earlier than the tab's place;
// from there the spaces and then the reload, stored last, up to 16 bytes behind the tab, which is
// past the end of the tab's chunk; behind that the later chunks' shifted stores. Behind the text
// the stores reach at most a chunk.
static inline uint8_t* MapBlockWithOneTab(const uint8_t* in, __m128i a, __m128i b, __m128i c,
                                          __m128i d, ptrdiff_t at, uint32_t tab_width,
                                          uint8_t* out) {
  const ptrdiff_t chunk = kChunk;
  const ptrdiff_t growth = static_cast<ptrdiff_t>(tab_width) - 1;
  StoreChunk(out, NulsToSpaces(a));
  StoreChunk(out + chunk + GrowthIf(at < chunk, growth), NulsToSpaces(b));
  StoreChunk(out + 2 * chunk + GrowthIf(at < 2 * chunk, growth), NulsToSpaces(c));
  StoreChunk(out + 3 * chunk + GrowthIf(at < 3 * chunk, growth), NulsToSpaces(d));
  StoreChunk(out + at, _mm_set1_epi8(' '));
  StoreChunk(out + at + tab_width, NulsToSpaces(LoadChunk(in + at + 1)));
  return out + 4 * chunk + growth;
}

// Maps the two chunks at `in`, which hold exactly one tab, at `at`, the same way, and gives the
// position behind their text, where the next half's stores begin.
static inline uint8_t* MapHalfWithOneTab(const uint8_t* in, ptrdiff_t at, uint32_t tab_width,
                                         uint8_t* out) {
  const ptrdiff_t chunk = kChunk;
  const ptrdiff_t growth = static_cast<ptrdiff_t>(tab_width) - 1;
  StoreChunk(out, NulsToSpaces(LoadChunk(in)));
  StoreChunk(out + chunk + GrowthIf(at < chunk, growth), NulsToSpaces(LoadChunk(in + chunk)));
  StoreChunk(out + at, _mm_set1_epi8(' '));
  StoreChunk(out + at + tab_width, NulsToSpaces(LoadChunk(in + at + 1)));
  return out + 2 * chunk + growth;
}

// The same blocks for a body with few tabs, where whether a block, or which of its chunks, holds a
// tab follows no pattern that branches could predict. A block with one tab, or with one in each
// half, is mapped without a branch on where the tabs are; others, rare here, go by chunks with
// every tab taken in the loop.
static const uint8_t* MapBlocksWithFewTabs(const uint8_t* in, const uint8_t* in_end,
                                           uint8_t** out_at, uint8_t* out_end, uint32_t tab_width) {
  const ptrdiff_t room = BlockRoom(tab_width);
  uint8_t* out = *out_at;
  for (; in_end - in >= kBlockSpan && out_end - out >= room; in += kBlock) {
    PrefetchAhead(in);
    __m128i a = LoadChunk(in);
    __m128i b = LoadChunk(in + kChunk);
    __m128i c = LoadChunk(in + 2 * kChunk);
    __m128i d = LoadChunk(in + 3 * kChunk);
    uint32_t low = TabMask(a) | TabMask(b) << 16;
    uint32_t high = TabMask(c) | TabMask(d) << 16;
    // One tab when the halves' masks together have one bit and no bit in common. All is reckoned
    // in 32 bits, which the 32-bit build keeps in registers: in 64 bits the masks went through the
    // stack on the way to every branch.
    uint32_t tabs = low | high;
    if (tabs == 0) {
      out = StoreTabFreeBlock(a, b, c, d, out);
    } else if (((tabs & (tabs - 1)) | (low & high)) == 0) {
      out = MapBlockWithOneTab(in, a, b, c, d, OnlyTab(low, high), tab_width, out);
    } else if (((low & (low - 1)) | (high & (high - 1))) == 0) {
      out = MapHalfWithOneTab(in, CountTrailingZeros(low), tab_width, out);
      out = MapHalfWithOneTab(in + 2 * kChunk, CountTrailingZeros(high), tab_width, out);
    } else {
      out = MapBlockByChunks<0>(in, tab_width, out);
    }
  }
  *out_at = out;
  return in;
}

// With AVX2 the same blocks of a body with few tabs are two wide chunks of 32 bytes each, which
// halves the loads, the stores and the work on NULs and tab masks: a block without a tab is two
// stores, one with a tab four, as a wide reload covers what is left of the tab's wide chunk (a
// 64 MiB body with a tab every 32 to 96 bytes 1.2-2 ms faster into a fresh block than the SSE2
// loop, on a machine with fast memory). The stores come in the order that MapBlockWithOneTab
// gives, and reach at most a wide chunk behind the text; a reload reaches a wide chunk behind the
// block.
const ptrdiff_t kWideChunk = 2 * kChunk;

USES_AVX2 static __m256i LoadWideChunk(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

USES_AVX2 static void StoreWideChunk(uint8_t* p, __m256i chunk) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), chunk);
}

USES_AVX2 static __m256i WideNulsToSpaces(__m256i chunk) {
  __m256i nuls = _mm256_cmpeq_epi8(chunk, _mm256_setzero_si256());
  return _mm256_or_si256(chunk, _mm256_and_si256(nuls, _mm256_set1_epi8(' ')));
}

USES_AVX2 static uint32_t WideTabMask(__m256i chunk) {
  return static_cast<uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8('\t'))));
}

// Maps the wide chunk at `in`, loaded as `chunk`, with exactly one tab at `at`, and gives the
// position behind its text.
USES_AVX2 static inline uint8_t* MapWideChunkWithOneTab(const uint8_t* in, __m256i chunk,
                                                        ptrdiff_t at, uint32_t tab_width,
                                                        uint8_t* out) {
  StoreWideChunk(out, WideNulsToSpaces(chunk));
  StoreChunk(out + at, _mm_set1_epi8(' '));
  StoreWideChunk(out + at + tab_width, WideNulsToSpaces(LoadWideChunk(in + at + 1)));
  return out + kWideChunk + static_cast<ptrdiff_t>(tab_width) - 1;
}

// Where a block holds a tab more often than not (more than one tab in 128 bytes on the whole),
// whether it holds none, one, or one in each half follows no pattern either, and the first branch,
// on the block without a tab, fails about as often as such a block comes. So there the block
// without a tab goes the one-tab way too, its tab put behind the block, where the next block's
// stores write its spaces and its reload again: four stores instead of two, and a branch that
// fails on one block in eight instead of one in four for a body with a tab every 32 to 96 bytes
// (in ten runs of the benchmark beside the loop without this, on a machine with fast memory, that
// body's median came to 1.10 of the copy against 1.14; one with a tab at every 64th byte, whose
// blocks all hold one tab, to 1.06 against 1.05).
// That reload reads a wide chunk and a byte behind the block, and its store ends a wide chunk and a
// tab's width behind the block's text, which the room below holds for every tab width.
template <bool kLooksForTabFreeBlocks>
USES_AVX2 static const uint8_t* MapBlocksWithFewTabsWide(const uint8_t* in, const uint8_t* in_end,
                                                         uint8_t** out_at, uint8_t* out_end,
                                                         uint32_t tab_width) {
  const ptrdiff_t span = kBlock + kWideChunk + 1;
  const ptrdiff_t room = BlockRoom(tab_width) + kChunk;  // a wide chunk and a byte behind the text
  const ptrdiff_t growth = static_cast<ptrdiff_t>(tab_width) - 1;
  uint8_t* out = *out_at;
  for (; in_end - in >= span && out_end - out >= room; in += kBlock) {
    PrefetchAhead(in);
    __m256i a = LoadWideChunk(in);
    __m256i b = LoadWideChunk(in + kWideChunk);
    uint32_t low = WideTabMask(a);
    uint32_t high = WideTabMask(b);
    uint32_t tabs = low | high;
    if (kLooksForTabFreeBlocks && tabs == 0) {
      StoreWideChunk(out, WideNulsToSpaces(a));
      StoreWideChunk(out + kWideChunk, WideNulsToSpaces(b));
      out += kBlock;
    } else if (((tabs & (tabs - 1)) | (low & high)) == 0) {
      ptrdiff_t at = kLooksForTabFreeBlocks ? OnlyTab(low, high) : OnlyTabOrBehind(low, high);
      StoreWideChunk(out, WideNulsToSpaces(a));
      StoreWideChunk(out + kWideChunk + GrowthIf(at < kWideChunk, growth), WideNulsToSpaces(b));
      StoreChunk(out + at, _mm_set1_epi8(' '));
      StoreWideChunk(out + at + tab_width, WideNulsToSpaces(LoadWideChunk(in + at + 1)));
      out += kBlock + GrowthIf(tabs != 0, growth);
    } else if (((low & (low - 1)) | (high & (high - 1))) == 0) {
      out = MapWideChunkWithOneTab(in, a, CountTrailingZeros(low), tab_width, out);
      out = MapWideChunkWithOneTab(in + kWideChunk, b, CountTrailingZeros(high), tab_width, out);
    } else {
      out = MapBlockByChunks<0>(in, tab_width, out);
    }
  }
  *out_at = out;
  return in;
}

// The number of tabs in the body, told by the text's length: each made it tab_width - 1 bytes
// longer, or a byte shorter with tab width 0. With tab width 1 it does not tell, and the tabs cost
// nothing either way: none, then.
static uint32_t TabsByLength(uint32_t length, uint32_t tab_width, uint32_t text_length) {
  if (tab_width == 0) return length - text_length;
  return tab_width > 1 ? (text_length - length) / (tab_width - 1) : 0;
}

// For a body with many tabs and a tab width up to 8, where the processor has SSSE3: each half of a
// chunk, 8 bytes, is spread over its text by one byte shuffle per 16 bytes of text, which the
// half's tab mask picks from a table made for the tab width. The half's 8 bytes sit in the low
// lanes of the shuffle's source and spaces in the high ones; the table gives, for each of the 256
// masks, which lane each byte of the text comes from and how long the text is. So a chunk is four
// stores whatever its tabs, with no branch on them (a 64 MiB body with a tab every 4 to 12 bytes at
// width 8 maps in about 10 ms on a machine with fast memory, against 21 with the SSE2 loop, into a
// written block). A half whose text is longer than two chunks (four tabs or more at width 8) sends
// its chunk the SSE2 way.
const uint32_t kWidestShuffledTab = 8;

struct ShuffleTable {
  __m128i lanes[256][2];  // for each mask, the source lane of each of the text's first 32 bytes
  uint8_t lengths[256];   // for each mask, the length of the half's text
};

// Fills `table` for `tab_width`: a tab's bytes all come from lane 8, a space; lanes behind the text
// too, as the stores that follow write them again.
static void MakeShuffleTable(uint32_t tab_width, ShuffleTable* table) {
  for (uint32_t mask = 0; mask < 256; ++mask) {
    uint8_t lanes[8 * kWidestShuffledTab];  // the longest text of a half
    memset(lanes, 8, sizeof lanes);
    uint32_t length = 0;
    for (uint32_t i = 0; i < 8; ++i) {
      bool tab = (mask >> i & 1) != 0;
      lanes[length] = static_cast<uint8_t>(tab ? 8 : i);
      length += tab ? tab_width : 1;
    }
    memcpy(table->lanes[mask], lanes, sizeof table->lanes[mask]);
    table->lengths[mask] = static_cast<uint8_t>(length);
  }
}

// Stores the text of the half in `half`'s low lanes, whose tab mask is `mask`, and gives the
// position behind it. The stores reach up to two chunks from `out`, behind the text as far as it
// is shorter; the next half's stores start at its end and write that again.
USES_SSSE3 static inline uint8_t* StoreShuffledHalf(__m128i half, const ShuffleTable& table,
                                                    uint32_t mask, uint8_t* out) {
  StoreChunk(out, _mm_shuffle_epi8(half, table.lanes[mask][0]));
  StoreChunk(out + kChunk, _mm_shuffle_epi8(half, table.lanes[mask][1]));
  return out + table.lengths[mask];
}

// Maps the chunk at `in` by shuffles, or the SSE2 way when a half's text is too long for them, and
// gives the position behind its text.
USES_SSSE3 static inline uint8_t* MapChunkByShuffles(const uint8_t* in, const ShuffleTable& table,
                                                     uint32_t tab_width, uint8_t* out) {
  const __m128i bytes = LoadChunk(in);
  const uint32_t tabs = TabMask(bytes);
  const uint32_t low = tabs & 0xFF, high = tabs >> 8;
  if (table.lengths[low] > 2 * kChunk || table.lengths[high] > 2 * kChunk) {
    return MapChunk<0>(in, bytes, tab_width, out);
  }
  const __m128i text = NulsToSpaces(bytes);
  const __m128i spaces = _mm_set1_epi8(' ');
  out = StoreShuffledHalf(_mm_unpacklo_epi64(text, spaces), table, low, out);
  return StoreShuffledHalf(_mm_unpackhi_epi64(text, spaces), table, high, out);
}

// The blocks of a body with many tabs, by shuffles, while the block's span lies in the body and its
// room fits in the text: the block's text as long as it can be, and the two chunks that a half's
// stores reach.
USES_SSSE3 static const uint8_t* MapBlocksByShuffles(const uint8_t* in, const uint8_t* in_end,
                                                     uint8_t** out_at, uint8_t* out_end,
                                                     uint32_t tab_width) {
  ShuffleTable table;
  MakeShuffleTable(tab_width, &table);
  const ptrdiff_t room = BlockRoom(tab_width) + kChunk;
  uint8_t* out = *out_at;
  for (; in_end - in >= kBlockSpan && out_end - out >= room; in += kBlock) {
    PrefetchAhead(in);
    for (const uint8_t* p = in; p < in + kBlock; p += kChunk) {
      out = MapChunkByShuffles(p, table, tab_width, out);
    }
  }
  *out_at = out;
  return in;
}

// What the processor runs beyond SSE2, in the order each has the one before.
enum Instructions { kSse2Only, kWithSsse3, kWithAvx2 };

// The mapping, with what `instructions` allows. Tabs wider than a chunk, which no reader uses for
// text, are left to the plain code, and so are the last bytes behind the blocks.
static void MapText(const uint8_t* body, uint32_t length, uint32_t tab_width, uint8_t* out,
                    uint32_t text_length, Instructions instructions) {
  const uint8_t* in = body;
  const uint8_t* const in_end = body + length;
  uint8_t* const out_end = out + text_length;
  if (tab_width <= kChunk) {
    const uint32_t tabs = TabsByLength(length, tab_width, text_length);
    if (tabs > length / 32) {
      if (instructions >= kWithSsse3 && tab_width <= kWidestShuffledTab) {
        in = MapBlocksByShuffles(in, in_end, &out, out_end, tab_width);
      } else {
        in = MapBlocksByChunks(in, in_end, &out, out_end, tab_width);
      }
    } else if (instructions >= kWithAvx2 && tabs > length / 128) {
      in = MapBlocksWithFewTabsWide<false>(in, in_end, &out, out_end, tab_width);
    } else if (instructions >= kWithAvx2) {
      in = MapBlocksWithFewTabsWide<true>(in, in_end, &out, out_end, tab_width);
    } else {
      in = MapBlocksWithFewTabs(in, in_end, &out, out_end, tab_width);
    }
  }
  MapBodyPlainly(in, static_cast<uint32_t>(in_end - in), tab_width, out);
}

// The document's body mapped with what `instructions` allows.
static FormatAnswer MapDocument(const FormatDocument& document, uint32_t tab_width, uint8_t* out,
                                uint32_t text_length, Instructions instructions) {
  MapText(document.data + document.body_start, document.length - document.body_start, tab_width,
          out, text_length, instructions);
  return kFormatDone;
}

static FormatAnswer MapTextWithSse2(const FormatDocument& document, uint32_t tab_width,
                                    uint8_t* out, uint32_t text_length) {
  return MapDocument(document, tab_width, out, text_length, kSse2Only);
}

static FormatAnswer MapTextWithSsse3(const FormatDocument& document, uint32_t tab_width,
                                     uint8_t* out, uint32_t text_length) {
  return MapDocument(document, tab_width, out, text_length, kWithSsse3);
}

static FormatAnswer MapTextWithAvx2(const FormatDocument& document, uint32_t tab_width,
                                    uint8_t* out, uint32_t text_length) {
  return MapDocument(document, tab_width, out, text_length, kWithAvx2);
}

// What this processor runs, asked once, when the code is loaded: on a virtual machine every
// feature query may stop the guest for the host, some 5 microseconds each on one where it was
// timed, and the AVX2 answer takes four queries.
static Instructions InstructionsHere() {
  if (!ProcessorHasSsse3()) return kSse2Only;
  return ProcessorHasAvx2() ? kWithAvx2 : kWithSsse3;
}
static const Instructions kInstructionsHere = InstructionsHere();

// Whether this processor runs the SSSE3 way, and the AVX2 way (which takes the SSSE3 one's
// shuffles too), by the same answer that the converter chooses by.
static bool RunsWithSsse3() { return kInstructionsHere >= kWithSsse3; }
static bool RunsWithAvx2() { return kInstructionsHere >= kWithAvx2; }

// The shuffle table takes about 2 microseconds to make, which the shuffles win back on some 50 KiB
// of a body with many tabs (timed in a warm cache); shorter bodies go the SSE2 way, those with few
// tabs too, where AVX2 would save a microsecond or two at most.
const uint32_t kShufflesPayFrom = 64u << 10;

FormatAnswer FastMapText(const FormatDocument& document, uint32_t tab_width, uint8_t* out,
                         uint32_t text_length) {
  const uint32_t length = document.length - document.body_start;
  return MapDocument(document, tab_width, out, text_length,
                     length < kShufflesPayFrom ? kSse2Only : kInstructionsHere);
}

const TextRule kFastWays[] = {
    {"the fast code with SSE2", FastTextLength, MapTextWithSse2, NULL},
    {"the fast code with SSSE3", FastTextLength, MapTextWithSsse3, RunsWithSsse3},
    {"the fast code with AVX2", FastTextLength, MapTextWithAvx2, RunsWithAvx2},
};
const size_t kFastWayCount = sizeof kFastWays / sizeof kFastWays[0];
