# plugin_pure: the byte-level code with no Windows headers, defined once for both builds. The
# plug-in, the native tests, the fuzz targets and the workbench link it. The caller sets
# TEXT_COMPARE_SOURCE (which equality of texts: the platform's or byte-wise), PURE_OPTIONS (for C
# and C++) and PURE_CXX_OPTIONS (for C++ alone).
include(cmake/format.cmake)
set(PURE_SOURCES
  ${FORMAT_SOURCES}
  lang/language_header.cpp
  lang/path_join.cpp
  lang/text_lookup.cpp
  options/option_codec.cpp
)
add_library(plugin_pure STATIC ${PURE_SOURCES} ${TEXT_COMPARE_SOURCE})
target_include_directories(plugin_pure PUBLIC ${CMAKE_SOURCE_DIR} ${PROFILE_DIR})
target_compile_options(plugin_pure PRIVATE ${WARNINGS} ${PURE_OPTIONS}
                       "$<$<COMPILE_LANGUAGE:CXX>:${PURE_CXX_OPTIONS}>")
target_compile_definitions(plugin_pure PUBLIC FORMAT_HAS_FAST_CODE=${FORMAT_HAS_FAST_CODE}
                           ${FORMAT_DEFINITIONS})
# What format/format.cmake asks for reaches everything that links the format's code.
target_include_directories(plugin_pure PUBLIC ${FORMAT_INCLUDE_DIRECTORIES})
target_link_libraries(plugin_pure PUBLIC ${FORMAT_LIBRARIES})

# The format's examples, for the tests, the benchmark and the fuzz seeds; the plug-in does not
# link them.
add_library(format_examples STATIC ${FORMAT_DIR}/examples.cpp)
target_compile_options(format_examples PRIVATE ${WARNINGS})
target_link_libraries(format_examples PUBLIC plugin_pure)
