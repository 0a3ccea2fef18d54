// Fuzz target for the language-file header test: any file beginning and any language name. The
// answer must be the one that the rule gives, worked out here by plain means: the first CR LF
// within the examined bytes ends the identity line, the next one the name line, and each line,
// cut at an earlier NUL, equals its text (the name without regard to ASCII letter case, as the
// native stand-in for lstrcmpiA compares).
//
// Input: 1 byte whose low 6 bits give the name's length, the name, then the file's beginning.
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/contract/language_header.h"

// Any identity line serves; the seeds carry this one.
static const char kIdentity[] = "Tarnivel test plugin-converter from Tarnivel";

// The first CR of a CR LF that lies wholly among the first `n` bytes, from `from` on; -1 if none.
static long FindCrLf(const char* head, size_t from, size_t n) {
  for (size_t p = from; p + 1 < n; ++p) {
    if (head[p] == '\r' && head[p + 1] == '\n') return static_cast<long>(p);
  }
  return -1;
}

static std::string LineText(const char* head, size_t begin, size_t end) {
  std::string line(head + begin, end - begin);
  return line.substr(0, line.find('\0'));
}

static bool ExpectedMatch(const char* head, size_t n, const char* name) {
  if (n > kLanguageHeaderBytes) n = kLanguageHeaderBytes;
  long p = FindCrLf(head, 0, n);
  if (p < 0) return false;
  long q = FindCrLf(head, static_cast<size_t>(p) + 2, n);
  if (q < 0) return false;
  return strcmp(LineText(head, 0, p).c_str(), kIdentity) == 0 &&
         strcasecmp(LineText(head, static_cast<size_t>(p) + 2, q).c_str(), name) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > UINT32_MAX) return 0;
  size_t name_length = data[0] & 63u;
  if (name_length > size - 1) name_length = size - 1;
  std::string name(reinterpret_cast<const char*>(data + 1), name_length);

  // The file's beginning in a block of exactly its size, so the sanitizer sees any read past it.
  size_t n = size - 1 - name_length;
  char* head = new char[n == 0 ? 1 : n];
  memcpy(head, data + 1 + name_length, n);

  bool matches = LanguageHeaderMatches(head, static_cast<uint32_t>(n), kIdentity, name.c_str());
  FUZZ_CHECK(matches == ExpectedMatch(head, n, name.c_str()));
  delete[] head;
  return 0;
}
