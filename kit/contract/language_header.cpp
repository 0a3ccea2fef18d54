// The header test of a language file.
#include "kit/contract/language_header.h"

#include <string.h>

#include "kit/contract/text_compare.h"

// The position of the first CR that an LF follows, both among the first `n` bytes, searching from
// `from`; `n` when there is none. NUL bytes do not end the search: only the comparison stops at
// them.
static uint32_t FindLineEnd(const char* head, uint32_t from, uint32_t n) {
  for (uint32_t p = from; p + 1 < n; ++p) {
    if (head[p] == '\r' && head[p + 1] == '\n') return p;
  }
  return n;
}

// Copies the bytes from `begin` to `end` as a NUL-terminated text; `line` holds
// kLanguageHeaderBytes bytes, and a header line is always shorter.
static void CopyLine(const char* head, uint32_t begin, uint32_t end, char* line) {
  memcpy(line, head + begin, end - begin);
  line[end - begin] = '\0';
}

bool LanguageHeaderMatches(const char* head, uint32_t n, const char* identity_line,
                           const char* language_name) {
  if (n > kLanguageHeaderBytes) n = kLanguageHeaderBytes;
  char line[kLanguageHeaderBytes];
  uint32_t p = FindLineEnd(head, 0, n);
  if (p == n) return false;
  CopyLine(head, 0, p, line);
  if (!TextsEqual(line, identity_line)) return false;

  uint32_t q = FindLineEnd(head, p + 2, n);
  if (q == n) return false;
  CopyLine(head, p + 2, q, line);
  return TextsEqualIgnoringCase(line, language_name);
}
