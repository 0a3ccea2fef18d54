// The entry lookup in a language text.
#include "kit/contract/text_lookup.h"

#include <string.h>

// The key of an entry: the identifier in decimal, a minus sign for a negative one, then "=".
// Gives the key's length; `key` holds at least 13 bytes.
static int FormatKey(int32_t text_id, char* key) {
  char digits[10];
  int count = 0;
  uint32_t magnitude =
      text_id < 0 ? 0u - static_cast<uint32_t>(text_id) : static_cast<uint32_t>(text_id);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (text_id < 0) key[length++] = '-';
  while (count > 0) key[length++] = digits[--count];
  key[length++] = '=';
  key[length] = '\0';
  return length;
}

// The value of the first line after a CR LF that begins with the key, or NULL. A key holds only
// digits, a minus sign and "=", so comparing without regard to letter case is comparing exactly.
static const char* FindValue(const char* text, const char* key, int key_length) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '\r' && p[1] == '\n' && strncmp(p + 2, key, static_cast<size_t>(key_length)) == 0) {
      return p + 2 + key_length;
    }
  }
  return NULL;
}

static bool IsLineBreakEscape(const char* p) {
  return p[0] == '\\' && p[1] == 'r' && p[2] == '\\' && p[3] == 'n';
}

int32_t LookupText(const char* language_text, int32_t text_id, char* out, int32_t max) {
  out[0] = '\0';
  char key[16];
  int key_length = FormatKey(text_id, key);
  const char* p = FindValue(language_text, key, key_length);
  if (p == NULL) return 0;

  // `consumed` counts the value's characters read, `stored` those written; an escape is four
  // characters read for two written, and a piece that does not fit whole ends the copy.
  int32_t consumed = 0;
  int32_t stored = 0;
  while (consumed < max && *p != '\0' && !(p[0] == '\r' && p[1] == '\n')) {
    if (IsLineBreakEscape(p)) {
      if (stored + 2 > max - 1) break;
      out[stored++] = '\r';
      out[stored++] = '\n';
      p += 4;
      consumed += 4;
    } else {
      if (stored + 1 > max - 1) break;
      out[stored++] = *p++;
      consumed += 1;
    }
  }
  out[stored] = '\0';
  return stored;
}
