// Files as the workbench reads and writes them: whole, and never larger than it can hold.
#ifndef TOOLS_WORKBENCH_FILES_H
#define TOOLS_WORKBENCH_FILES_H

#include <stdint.h>

#include <string>

// The most a document may have: the workbench holds it, a guarded copy for the plug-in and the
// plug-in's text at once in the 2 GiB of a 32-bit process.
const uint32_t kLargestDocument = 256u << 20;
// The most a language file may have; real ones have a few kilobytes.
const uint32_t kLargestLanguageFile = 64u << 20;

// Reads the whole file. False, with `error` saying why, when it cannot be read or has more than
// `limit` bytes.
bool ReadWholeFile(const std::string& path, uint32_t limit, std::string* bytes, std::string* error);
bool WriteWholeFile(const std::string& path, const char* bytes, size_t size, std::string* error);
bool IsDirectory(const std::string& path);

// The path of `name` in `dir`, joined with the separator that `dir` uses (a backslash, as the
// plug-in joins them, unless `dir` is written with forward slashes).
std::string JoinPath(const std::string& dir, const std::string& name);

#endif
