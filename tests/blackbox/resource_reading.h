// Reading the resources compiled into the loaded DLL, for the tests that check them: the kit's
// resource reader (kit/reader/resource_reader.h) for the bytes and the dialog templates, and here
// what only these tests ask: a template's field as a failure prints it, and the version
// information of the DLL's file.
#ifndef TESTS_BLACKBOX_RESOURCE_READING_H
#define TESTS_BLACKBOX_RESOURCE_READING_H

#include <windows.h>

#include <ostream>
#include <vector>

#include "kit/reader/resource_reader.h"

std::ostream& operator<<(std::ostream& os, const TemplateField& f);

// The whole version information as GetFileVersionInfoA gives it for the DLL's file; empty when
// there is none.
std::vector<char> FileVersionInfo();

// The fixed part of that information (its root block); null when it is missing or not of its size.
const VS_FIXEDFILEINFO* FixedFileInfo(const std::vector<char>& info);

// The text of `key` in its U.S. English, code page 1252 string block; null when there is none.
const char* VersionText(const std::vector<char>& info, const char* key);

#endif
