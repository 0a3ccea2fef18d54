# The format folder, format/: the one place a new format changes. It holds
#   rule.cpp       what a document is and the plain rule (required)
#   examples.cpp   the documents and texts that the tests, the benchmark and the fuzz seeds use
#                  (required)
#   fast_rule.cpp  fast code of the same rule (optional: without it the converter uses the plain
#                  rule)
#   rule_test.cpp  the format's own unit tests (optional), beside the generic ones
#   fuzz.dict      words of the format for the fuzzer (optional), added to the ones that the
#                  build makes from the examples
#   samples/       whole documents: sample files of the format, which the build copies as they are
#                  beside the programs, named after the profile's file mask (one at least)
set(FORMAT_DIR ${CMAKE_SOURCE_DIR}/format)
set(FORMAT_SOURCES ${FORMAT_DIR}/rule.cpp)
if(EXISTS ${FORMAT_DIR}/fast_rule.cpp)
  list(APPEND FORMAT_SOURCES ${FORMAT_DIR}/fast_rule.cpp)
  set(FORMAT_HAS_FAST_CODE 1)
else()
  set(FORMAT_HAS_FAST_CODE 0)
endif()
set(FORMAT_TEST_SOURCES "")
if(EXISTS ${FORMAT_DIR}/rule_test.cpp)
  set(FORMAT_TEST_SOURCES ${FORMAT_DIR}/rule_test.cpp)
endif()
