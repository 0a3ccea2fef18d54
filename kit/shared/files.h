// Files as the tools read and write them: whole, and never larger than they can hold.
#ifndef KIT_SHARED_FILES_H
#define KIT_SHARED_FILES_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

// The most a document may have: the workbench holds it, a guarded copy for the plug-in and the
// plug-in's text at once in the 2 GiB of a 32-bit process.
const uint32_t kLargestDocument = 256u << 20;
// The most a language file may have; real ones have a few kilobytes.
const uint32_t kLargestLanguageFile = 64u << 20;

// Reads the whole file. False, with `error` saying why, when it cannot be read or has more than
// `limit` bytes, which `taker` (the tool that reads it) takes at most.
bool ReadWholeFile(const std::string& path, uint32_t limit, std::string* bytes, std::string* error,
                   const char* taker = "the workbench");
bool WriteWholeFile(const std::string& path, const char* bytes, size_t size, std::string* error);
bool IsDirectory(const std::string& path);

// The path of `name` in `dir`, joined with the separator that `dir` uses (a backslash, as the
// plug-in joins them, unless `dir` is written with forward slashes).
std::string PathInDirectory(const std::string& dir, const std::string& name);

// The absolute form of `path` (GetFullPathName), or `path` itself when it has none that fits.
std::string AbsolutePath(const std::string& path);

// "" for a path that names a file or directory; otherwise why it names a device (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, with any extension, or a path in the device namespace), which
// a tool must not open: reading one may never end.
std::string DeviceNameProblem(const std::string& path);

// Whether the two paths name one file: the same absolute path (in any case), or, when both
// exist, the same file of the same volume (a link, a short name).
bool SameFile(const std::string& a, const std::string& b);

// Everything an open file holds, read from its beginning (a capture file of a child's output).
std::string ReadFromStart(HANDLE file);

// The names of the files that "DIR\*.lng" yields, in the order that the directory search gives
// (the order in which the plug-in's own search meets them); names of devices are left out.
std::vector<std::string> LanguageFileNames(const std::string& dir);

// The names of the files that "DIR\PATTERN" yields, in the order that the directory search gives;
// directories and names of devices are left out.
std::vector<std::string> FileNamesMatching(const std::string& dir, const char* pattern);

// The first file of "DIR\*.lng" that is named after a device (aux.lng), or "".
std::string DeviceNamedLanguageFile(const std::string& dir);

#endif
