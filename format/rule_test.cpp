// The test format's own cases: the signature, the rule's texts and lengths, the places where the
// fast code's chunks and blocks meet, and its reads and writes at the ends of the body and the
// text, for every way the format applies the rule.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "base/text_variants.h"
#include "convert/text_rules.h"
#include "profile.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint32_t Size(const std::string& s) { return static_cast<uint32_t>(s.size()); }

// A body alone, as the rule sees a document's once parsing has found where it starts.
FormatDocument OfBody(const std::string& body) {
  return FormatDocument{Bytes(body), Size(body), 0, 0, 0, NULL};
}

// The text's length by `rule`: its answer, and the length where it is done.
FormatAnswer LengthOf(const TextRule& rule, const std::string& body, uint32_t tab_width,
                      uint32_t* text_length) {
  FormatDocument document = OfBody(body);
  return rule.text_length(&document, tab_width, text_length);
}

// The body mapped by `rule`, from a copy of exactly the body's size into a block of exactly the
// text's size, so that the sanitizers see a read past the one or a write past the other.
std::string Map(const TextRule& rule, const std::string& body, uint32_t tab_width) {
  const std::vector<uint8_t> in(body.begin(), body.end());
  FormatDocument document = {in.data(), Size(body), 0, 0, 0, NULL};
  uint32_t text_length = 0;
  EXPECT_EQ(rule.text_length(&document, tab_width, &text_length), kFormatDone) << rule.name;
  std::vector<uint8_t> out(text_length, '?');
  EXPECT_EQ(rule.map_text(document, tab_width, out.data(), text_length), kFormatDone) << rule.name;
  return std::string(out.begin(), out.end());
}

// Every way that this processor runs, found once.
const std::vector<TextRule>& Ways() {
  static const std::vector<TextRule> ways = TextRulesHere();
  return ways;
}

// The name of the first way that maps the body otherwise than the plain rule, or "" when every
// way agrees.
std::string WayThatDisagrees(const std::string& body, uint32_t tab_width) {
  const std::string expected = Map(kPlainRule, body, tab_width);
  for (const TextRule& rule : Ways()) {
    if (rule.map_text != kPlainRule.map_text && Map(rule, body, tab_width) != expected) {
      return rule.name;
    }
  }
  return "";
}

// A body of `length` letters that change from byte to byte, so a byte out of place shows.
std::string Letters(size_t length) {
  std::string body;
  for (size_t i = 0; i < length; ++i) body += static_cast<char>('a' + i % 26);
  return body;
}

TEST(TestFormat, SignatureIsComparedByteForByte) {
  const std::string signature = CONVERTER_SIGNATURE;
  const uint32_t n = Size(signature);
  FormatDocument document;
  ASSERT_EQ(ParseDocument(Bytes(signature + "body"), n + 4, &document), kFormatDone);
  EXPECT_EQ(document.body_start, n);
  if (SwapLetterCase(signature) != signature) {
    EXPECT_EQ(ParseDocument(Bytes(SwapLetterCase(signature) + "body"), n + 4, &document),
              kFormatForeign);
  }
  EXPECT_EQ(ParseDocument(Bytes(WithLastByteChanged(signature) + "body"), n + 4, &document),
            kFormatForeign);
  EXPECT_EQ(ParseDocument(Bytes(signature), n - 1, &document), kFormatForeign) << "one byte short";
  EXPECT_EQ(ParseDocument(Bytes(""), 0, &document), kFormatForeign);
}

// Every way of applying the rule gives the texts that the rule gives.
TEST(TestFormat, MapsNulToSpaceAndExpandsTabs) {
  struct Case {
    std::string body;
    uint32_t tab_width;
    std::string text;
  } cases[] = {
      {"A\tB", 4, "A    B"},
      {"A\tB", 1, "A B"},
      {"A\tB", 0, "AB"},
      {std::string(1, '\0'), 4, " "},
      {"\t", 0, ""},
      {"\t\t", 2, "    "},
      {"", 4, ""},
      {std::string("a\0b\r\n\x80\xff", 7), 8, std::string("a b\r\n\x80\xff", 7)},
      {std::string("\t\x09 \t\x89\x19", 6), 1, std::string("    \x89\x19", 6)},
  };
  for (const Case& c : cases) {
    for (const TextRule& rule : Ways()) {
      EXPECT_EQ(Map(rule, c.body, c.tab_width), c.text)
          << rule.name << ", tab width " << c.tab_width;
    }
  }
}

// The length is reckoned without wrap-around: where 32-bit arithmetic would give a small text,
// it is refused.
TEST(TestFormat, LengthIsRefusedBeyond32Bits) {
  struct Case {
    std::string body;
    uint32_t tab_width;
    FormatAnswer answer;
    uint32_t text_length;
  } cases[] = {
      {"\t", 0xFFFFFFFFu, kFormatDone, 0xFFFFFFFFu},
      {"a\t", 0xFFFFFFFEu, kFormatDone, 0xFFFFFFFFu},
      {"a\t", 0xFFFFFFFFu, kFormatTooLarge, 0},
      {"\t\t", 0x80000000u, kFormatTooLarge, 0},
      {"\t\t\t\t", 0x3FFFFFFFu, kFormatDone, 0xFFFFFFFCu},
      {"\t\t\t\t", 0x40000001u, kFormatTooLarge, 0},
      {"\t\t\t\t", 0xFFFFFFFFu, kFormatTooLarge, 0},
  };
  for (const Case& c : cases) {
    for (const TextRule& rule : Ways()) {
      uint32_t text_length = 0;
      FormatAnswer answer = LengthOf(rule, c.body, c.tab_width, &text_length);
      EXPECT_EQ(answer, c.answer) << rule.name << ", " << c.body.size() << " bytes, tab width "
                                  << c.tab_width;
      if (c.answer == kFormatDone) {
        EXPECT_EQ(text_length, c.text_length);
      }
    }
  }
}

// The tabs are counted per byte lane, in the four quarters of the body at once, and the lanes are
// summed before they overflow: counts beyond what one lane holds, and tabs in the bytes behind the
// quarters' whole blocks, must all be seen. With tab width 2 the text is one byte longer per tab,
// with 0 one byte shorter.
TEST(TestFormat, LengthCountsTabsBeyondWhatOneLaneHolds) {
  std::string all_tabs(16 * 600 + 7, '\t');
  std::string one_lane = Letters(16 * 600);
  for (size_t i = 5; i < one_lane.size(); i += 16) one_lane[i] = '\t';
  struct Case {
    std::string body;
    uint32_t tabs;
  } cases[] = {{all_tabs, Size(all_tabs)}, {one_lane, 600}};
  for (const TextRule& rule : Ways()) {
    for (const Case& c : cases) {
      uint32_t text_length = 0;
      ASSERT_EQ(LengthOf(rule, c.body, 2, &text_length), kFormatDone);
      EXPECT_EQ(text_length, Size(c.body) + c.tabs) << rule.name;
      ASSERT_EQ(LengthOf(rule, c.body, 0, &text_length), kFormatDone);
      EXPECT_EQ(text_length, Size(c.body) - c.tabs) << rule.name;
    }
    for (uint32_t length = 0; length <= 40; ++length) {
      std::string body(length, '\t');
      uint32_t text_length = 0;
      ASSERT_EQ(LengthOf(rule, body, 3, &text_length), kFormatDone);
      EXPECT_EQ(text_length, 3 * length) << rule.name;
    }
  }
}

// The body is read in chunks and blocks of chunks: a tab or NUL on each side of an edge, at the
// last byte, and runs that end just before or after an edge must come out as the reference gives
// them, for tab widths that fit in a chunk, fill it, exceed it, and drop the tab.
TEST(TestFormat, AgreesWithReferenceAroundChunkEdges) {
  const uint32_t widths[] = {0, 1, 4, 8, 15, 16, 17, 31, 32, 33, 40};
  // 1200 bytes leave room for the block loops at every width they take, up to 16; at 1201 the
  // mirrored pair also lands 32 bytes apart, at the same place in both halves of a block.
  const size_t lengths[] = {1,  15, 16, 17, 31, 32, 33,  47,   48,  49,
                            63, 64, 65, 95, 96, 97, 130, 1200, 1201};
  for (uint32_t width : widths) {
    for (size_t length : lengths) {
      for (char special : {'\t', '\0'}) {
        for (size_t at = 0; at < length; ++at) {
          std::string body = Letters(length);
          body[at] = special;
          ASSERT_EQ(WayThatDisagrees(body, width), "")
              << "width " << width << ", length " << length << ", special at " << at;
          body[length - 1 - at] = special;  // and a second one, mirrored
          ASSERT_EQ(WayThatDisagrees(body, width), "")
              << "width " << width << ", length " << length << ", specials at " << at << " and "
              << length - 1 - at;
        }
      }
    }
  }
}

// A block loop stops where the body or the text has no room for another block, and either may
// stop it first. 80 bytes with 65 tabs leave room in the text, and the block's last chunk, with one
// tab, reaches furthest into the body; alone they go the way of bodies with many tabs, behind 2048
// letters the way of bodies with few. With tab width 0, 64 tabs make no text, and the 81 bytes
// behind them leave room in the body for a block without a tab, which reaches furthest into the
// text. The shuffles' block of 56 letters and 8 tabs at width 0 stores 32 bytes from the start of
// its last half, which has no text, and the 41 letters behind leave just the room that it asks.
TEST(TestFormat, BlockLoopsStayWithinTheBodyAndTheText) {
  const std::string tail = std::string(49, '\t') + Letters(15) + std::string(16, '\t');
  const struct {
    std::string body;
    uint32_t width;
  } cases[] = {{tail, 2},
               {tail, 16},
               {Letters(2048) + tail, 4},
               {std::string(64, '\t') + Letters(80) + '\t', 0},
               {Letters(56) + std::string(8, '\t') + Letters(41), 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(WayThatDisagrees(c.body, c.width), "")
        << "width " << c.width << ", length " << c.body.size();
  }
}

// Bodies with many tabs and NULs in a chunk, from sparse to nothing else, from a fixed
// pseudo-random sequence: every arrangement of several special bytes in one chunk and across
// chunks, for every length up to a few blocks.
TEST(TestFormat, AgreesWithReferenceOnCrowdedBodies) {
  const uint32_t widths[] = {0, 1, 2, 7, 8, 16, 17, 64};
  const uint32_t percents[] = {5, 30, 60, 100};  // of the bytes that are tabs or NULs
  uint32_t state = 1;
  for (uint32_t width : widths) {
    for (uint32_t percent : percents) {
      for (size_t length = 0; length <= 300; ++length) {
        std::string body;
        for (size_t i = 0; i < length; ++i) {
          state = state * 1103515245u + 12345u;
          uint32_t r = state >> 8;
          if (r % 100 >= percent) {
            body += static_cast<char>('A' + r % 26);
          } else {
            body += r % 3 == 0 ? '\0' : '\t';
          }
        }
        ASSERT_EQ(WayThatDisagrees(body, width), "")
            << "width " << width << ", " << percent << " %, length " << length;
      }
    }
  }
}

// Room for bytes that end where an inaccessible page begins, so that a read or a write past them
// faults, in the Windows build under Wine as natively, where the sanitizers would see it anyway.
class BytesBeforeAHole {
 public:
  explicit BytesBeforeAHole(size_t capacity) {
#ifdef _WIN32
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    page_ = system.dwPageSize;
#else
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
    room_ = (capacity + page_ - 1) / page_ * page_;
#ifdef _WIN32
    void* pages = VirtualAlloc(NULL, room_ + page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    DWORD previous = 0;
    if (pages != NULL &&
        !VirtualProtect(static_cast<uint8_t*>(pages) + room_, page_, PAGE_NOACCESS, &previous)) {
      VirtualFree(pages, 0, MEM_RELEASE);
      pages = NULL;
    }
#else
    void* pages =
        mmap(NULL, room_ + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
      pages = NULL;
    } else if (mprotect(static_cast<uint8_t*>(pages) + room_, page_, PROT_NONE) != 0) {
      munmap(pages, room_ + page_);
      pages = NULL;
    }
#endif
    pages_ = static_cast<uint8_t*>(pages);
  }
  ~BytesBeforeAHole() {
    if (pages_ == NULL) return;
#ifdef _WIN32
    VirtualFree(pages_, 0, MEM_RELEASE);
#else
    munmap(pages_, room_ + page_);
#endif
  }
  BytesBeforeAHole(const BytesBeforeAHole&) = delete;
  BytesBeforeAHole& operator=(const BytesBeforeAHole&) = delete;

  bool ready() const { return pages_ != NULL; }
  // The start of `length` bytes (at most the capacity) whose last lies right before the hole.
  uint8_t* End(size_t length) { return pages_ + room_ - length; }
  bool InHole(uintptr_t address) const {
    const uintptr_t hole = reinterpret_cast<uintptr_t>(pages_ + room_);
    return pages_ != NULL && address >= hole && address - hole < page_;
  }

 private:
  size_t page_ = 0;
  size_t room_ = 0;
  uint8_t* pages_ = NULL;
};

// What the test below runs, for the message of a read or a write that faults in a hole: under
// Wine the fault ends the test program with a register dump, which says nothing of the case.
struct RunningCase {
  const BytesBeforeAHole* body = NULL;
  const BytesBeforeAHole* text = NULL;
  const char* way = NULL;
  const char* kind = NULL;
  size_t length = 0;
  uint32_t width = 0;
};
RunningCase running;

#ifdef _WIN32
LONG CALLBACK TellTheCaseThatFaults(EXCEPTION_POINTERS* e) {
  const EXCEPTION_RECORD* r = e->ExceptionRecord;
  if (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r->NumberParameters >= 2 &&
      running.way != NULL) {
    const uintptr_t address = r->ExceptionInformation[1];
    const char* past = running.body->InHole(address)   ? "the body"
                       : running.text->InHole(address) ? "the text"
                                                       : NULL;
    if (past != NULL) {
      fprintf(stderr, "%s: a %s behind %s, for a body of %s, length %u, tab width %u\n",
              running.way, r->ExceptionInformation[0] == 1 ? "write" : "read", past, running.kind,
              static_cast<unsigned>(running.length), static_cast<unsigned>(running.width));
    }
  }
  return EXCEPTION_CONTINUE_SEARCH;  // the fault goes on to end the test
}

// The handler above, while the test runs.
class CaseTeller {
 public:
  CaseTeller() : handler_(AddVectoredExceptionHandler(1, TellTheCaseThatFaults)) {}
  ~CaseTeller() {
    if (handler_ != NULL) RemoveVectoredExceptionHandler(handler_);
    running = RunningCase();
  }
  CaseTeller(const CaseTeller&) = delete;
  CaseTeller& operator=(const CaseTeller&) = delete;

 private:
  void* handler_;
};
#else
// Natively the sanitizers' report names the function, and the test's output the test.
class CaseTeller {
 public:
  ~CaseTeller() { running = RunningCase(); }
};
#endif

// Every way reads no byte behind the body and writes none behind the text: each body ends where an
// inaccessible page begins, and so does each text's block, so that a read or a write past either
// faults here, in every build (the other tests copy the body into a block of its size, whose end
// only the native build's sanitizers watch). The lengths run over several blocks, so that every
// block loop stops at every distance from the body's end; the kinds of body send the mapping each
// of its ways, and put a tab, or none, where the reloads behind a block's last chunk reach
// furthest.
TEST(TestFormat, ReadsAndWritesStopAtTheEndsOfTheBodyAndTheText) {
  const uint32_t widths[] = {0, 1, 2, 4, 8, 9, 16, 17};
  const size_t kLongest = 400;
  // Each kind gives the byte at `i` of a body of `length`, from a pseudo-random `r`.
  struct Kind {
    const char* name;
    char (*byte)(size_t i, size_t length, uint32_t r);
  };
  const Kind kinds[] = {
      {"letters", [](size_t i, size_t, uint32_t) { return static_cast<char>('a' + i % 26); }},
      {"a NUL every 7", [](size_t i, size_t, uint32_t) { return i % 7 == 3 ? '\0' : 'n'; }},
      {"a tab every 4", [](size_t i, size_t, uint32_t) { return i % 4 == 1 ? '\t' : 'f'; }},
      {"a tab every 20", [](size_t i, size_t, uint32_t) { return i % 20 == 7 ? '\t' : 't'; }},
      {"a tab at each block's last byte",
       [](size_t i, size_t, uint32_t) { return i % 64 == 63 ? '\t' : 'b'; }},
      {"a tab every 100", [](size_t i, size_t, uint32_t) { return i % 100 == 99 ? '\t' : 'h'; }},
      {"a tab every 200", [](size_t i, size_t, uint32_t) { return i % 200 == 50 ? '\t' : 'w'; }},
      // So many tabs that the text leaves a block loop room up to the body's end, and each
      // block's last chunk with one tab, whose second reload then reaches furthest.
      {"tabs but in each block's last chunk",
       [](size_t i, size_t, uint32_t) { return i % 64 < 48 || i % 64 == 55 ? '\t' : 'l'; }},
      // Tabs at the end, which tab width 0 drops: the text ends before the body, and the room it
      // leaves stops the block loops first.
      {"letters and 8 tabs at the end",
       [](size_t i, size_t length, uint32_t) { return i + 8 >= length ? '\t' : 'e'; }},
      {"64 tabs, letters and a tab at the end",
       [](size_t i, size_t length, uint32_t) { return i < 64 || i + 1 == length ? '\t' : 'k'; }},
      {"tabs and NULs at random",
       [](size_t, size_t, uint32_t r) { return r % 24 == 0 ? '\t' : (r % 24 == 1 ? '\0' : 'r'); }},
  };
  BytesBeforeAHole body_room(kLongest);
  BytesBeforeAHole text_room(kLongest * 17);
  ASSERT_TRUE(body_room.ready() && text_room.ready());
  CaseTeller teller;
  running.body = &body_room;
  running.text = &text_room;
  for (const Kind& kind : kinds) {
    for (size_t length = 0; length <= kLongest; ++length) {
      std::string bytes;
      uint32_t state = 1;
      for (size_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += kind.byte(i, length, state >> 8);
      }
      uint8_t* body = body_room.End(length);
      memcpy(body, bytes.data(), length);
      FormatDocument document = {body, static_cast<uint32_t>(length), 0, 0, 0, NULL};
      for (uint32_t width : widths) {
        const std::string expected = Map(kPlainRule, bytes, width);
        for (const TextRule& rule : Ways()) {
          running.way = rule.name;
          running.kind = kind.name;
          running.length = length;
          running.width = width;
          uint32_t text_length = 0;
          ASSERT_EQ(rule.text_length(&document, width, &text_length), kFormatDone) << rule.name;
          ASSERT_EQ(text_length, expected.size()) << rule.name;
          uint8_t* text = text_room.End(text_length);
          memset(text, '?', text_length);
          ASSERT_EQ(rule.map_text(document, width, text, text_length), kFormatDone);
          ASSERT_EQ(std::string(reinterpret_cast<char*>(text), text_length), expected)
              << rule.name << ", " << kind.name << ", length " << length << ", width " << width;
        }
      }
    }
  }
}

}  // namespace
