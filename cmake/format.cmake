# The format folder, format/: the one place a new format changes. It holds
#   rule.cpp       what a document is and the plain rule (required)
#   examples.cpp   the documents and texts that the tests, the benchmark and the fuzz seeds use
#                  (required)
#   fast_rule.cpp  fast code of the same rule (optional: without it the converter uses the plain
#                  rule)
#   *_test.cpp     the format's own unit tests (optional, the template's is rule_test.cpp), added to
#                  the unit test programs of both builds beside the generic ones
#   *.cpp, *.c     any other file of the format's code, built like rule.cpp into the DLL, the tests
#                  and the fuzz targets; C files as C17 with the same warnings
#   format.cmake   the format's build settings (optional), read once in each build tree:
#                    FORMAT_LIBRARIES  libraries that the format's code links, and so the DLL, the
#                                      tests and the fuzz targets; for the DLL they must be static
#                                      (tests/check_dll.cmake refuses any import but the system's)
#                    FORMAT_INCLUDE_DIRECTORIES, FORMAT_DEFINITIONS  include directories and
#                                      definitions (NAME or NAME=VALUE) for the format's code and
#                                      everything that links it
#                    CONVERTER_DLL_SIZE_LIMIT  the profile's limit on the DLL's size, raised for a
#                                      format that links a library
#   packages.txt   the Debian packages that the format's build needs (optional), one a line, `#`
#                  comments allowed; tools/setup.sh installs them
#   fuzz.dict      words of the format for the fuzzer (optional), added to the ones that the
#                  build makes from the examples
#   samples/       whole documents: sample files of the format, which the build copies as they are
#                  beside the programs, named after the profile's file mask (one at least)
# The files are found, not listed: a file added or removed is seen by the next build, with no
# reconfigure by hand.
set(FORMAT_DIR ${CMAKE_SOURCE_DIR}/format)
file(GLOB FORMAT_SOURCES CONFIGURE_DEPENDS ${FORMAT_DIR}/*.cpp ${FORMAT_DIR}/*.c)
list(REMOVE_ITEM FORMAT_SOURCES ${FORMAT_DIR}/examples.cpp)
set(FORMAT_TEST_SOURCES ${FORMAT_SOURCES})
list(FILTER FORMAT_TEST_SOURCES INCLUDE REGEX "_test\\.cpp$")
list(FILTER FORMAT_SOURCES EXCLUDE REGEX "_test\\.cpp$")
if(${FORMAT_DIR}/fast_rule.cpp IN_LIST FORMAT_SOURCES)
  set(FORMAT_HAS_FAST_CODE 1)
else()
  set(FORMAT_HAS_FAST_CODE 0)
endif()

# The format's own settings, for instance zlib, whose static library and headers Debian ships for
# both trees (libz-mingw-w64-dev, zlib1g-dev; list them in format/packages.txt):
#   set(FORMAT_LIBRARIES z)
# The Windows tree links everything -static, so `z` is libz.a there, and the DLL takes in the code
# it calls; WIN32 tells that tree from the native one where a setting differs between them.
set(FORMAT_LIBRARIES "")
set(FORMAT_INCLUDE_DIRECTORIES "")
set(FORMAT_DEFINITIONS "")
file(GLOB FORMAT_HOOK CONFIGURE_DEPENDS ${FORMAT_DIR}/format.cmake)
if(FORMAT_HOOK)
  include(${FORMAT_HOOK})
endif()
