// Finding the reader's language file in its language directory and loading its whole text.
#include "lang/language_file.h"

#include "kit/contract/guards.h"
#include "kit/contract/language_header.h"
#include "kit/contract/path_join.h"
#include "profile.h"

static HANDLE OpenForReading(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, NULL);
}

// Whether the file's first bytes carry the identity line and the reader's language name. The
// header test looks only at bytes that were read, even if the file shrank after its size was taken.
static bool FileHeaderMatches(const char* path, const char* language_name) {
  FileGuard file(OpenForReading(path));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  char head[kLanguageHeaderBytes];
  DWORD read = 0;
  if (!ReadFile(file.get(), head, kLanguageHeaderBytes, &read, NULL)) return false;
  DWORD size = GetFileSize(file.get(), NULL);
  if (size == INVALID_FILE_SIZE) return false;
  uint32_t n = size < kLanguageHeaderBytes ? size : kLanguageHeaderBytes;
  if (read < n) n = read;
  return LanguageHeaderMatches(head, n, CONVERTER_IDENTITY_LINE, language_name);
}

enum LoadOutcome { kLoaded, kUnreadable, kOutOfMemory };

// Reads the whole file into a block of its size plus one, with a NUL behind the bytes read. A size
// of INVALID_FILE_SIZE is refused (the block's size would wrap to 0), and a file that shrank
// since its size was taken ends after the bytes actually read.
static LoadOutcome LoadWholeFile(const char* path, char** text) {
  FileGuard file(OpenForReading(path));
  if (file.get() == INVALID_HANDLE_VALUE) return kUnreadable;
  DWORD size = GetFileSize(file.get(), NULL);
  if (size == INVALID_FILE_SIZE) return kUnreadable;
  GlobalBlockGuard block(GlobalAlloc(GMEM_FIXED, size + 1));
  if (block.get() == NULL) return kOutOfMemory;
  DWORD read = 0;
  if (!ReadFile(file.get(), block.get(), size + 1, &read, NULL)) return kUnreadable;
  char* bytes = static_cast<char*>(block.Release());
  bytes[read < size ? read : size] = '\0';
  *text = bytes;
  return kLoaded;
}

char* FindLanguageFile(const char* dir, const char* language_name) {
  if (dir == NULL || language_name == NULL) return NULL;

  char pattern[MAX_PATH];
  // A pattern or a path that would not fit in MAX_PATH characters with its NUL is passed over.
  if (!JoinPath(dir, "*.lng", pattern, sizeof pattern)) return NULL;
  WIN32_FIND_DATAA entry;
  SearchGuard search(FindFirstFileA(pattern, &entry));
  if (search.get() == INVALID_HANDLE_VALUE) return NULL;

  // The first file that matches wins; a block that cannot be had ends the search.
  do {
    char path[MAX_PATH];
    if (!JoinPath(dir, entry.cFileName, path, sizeof path)) continue;
    if (!FileHeaderMatches(path, language_name)) continue;
    char* text = NULL;
    LoadOutcome outcome = LoadWholeFile(path, &text);
    if (outcome == kLoaded) return text;
    if (outcome == kOutOfMemory) return NULL;
  } while (FindNextFileA(search.get(), &entry));
  return NULL;
}
