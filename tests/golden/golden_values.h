// The exact bytes that this converter shows the reader, pinned: its name, mask, signature, texts
// and version, its option names, the stored form of its defaults and its command numbers. In the
// template they are those that mtffconv.dll has always had. The definitions are rewritten one a
// line: `./make.sh new` those of a converter's profile, `./make.sh golden` those too and the
// tables', from what the build writes of them (tests/golden/table_values.cpp). Only
// tests/blackbox/golden_test.cpp compares with them; every other test follows the profile.
#ifndef TESTS_GOLDEN_GOLDEN_VALUES_H
#define TESTS_GOLDEN_GOLDEN_VALUES_H

#include <stdint.h>

// clang-format off
const char kGoldenDllName[] = "mtffconv.dll";
const char kGoldenDescriptorName[] = "Tarnivel converter";
const char kGoldenFileMask[] = "*.mtff";
const char kGoldenSignature[] = "//mtff//";
const char kGoldenTitle[] = "Tarnivel test plugin-converter from Tarnivel";
const char kGoldenDescription[] = "Test plugin-converter, template for writing of converters for bookreader Tarnivel.";
const char kGoldenCopyright[] = "Copyright (C) 2026 the mtffconv authors";
const char kGoldenFileType[] = "My test format files";
const char kGoldenMenu[] = "My test plugin";
const char kGoldenAboutCommand[] = "About My test plugin";
const char kGoldenGoToCommand[] = "My test goto in text";
const char kGoldenIdentityLine[] = "Tarnivel test plugin-converter from Tarnivel";
const char kGoldenFileDescription[] = "Tarnivel test plugin";
const char kGoldenComments[] = "https://tarnivel.example/";
const char kGoldenVersionText[] = "1.3 Alpha";
const uint16_t kGoldenVersion[4] = {1, 3, 0, 0};
const char* const kGoldenOptionNames[] = {"E", "RB", "CHB", "COMBS"};
const char* const kGoldenDefaultFields[] = {"", "2", "OFF", "0"};
const int32_t kGoldenCommandIds[] = {51, 52};
// clang-format on

#endif
