# plugin_pure: the byte-level code with no Windows headers, defined once for both builds. The
# plug-in, the native tests, the fuzz targets and the workbench link it. The caller sets
# TEXT_COMPARE_SOURCE (which equality of texts: the platform's or byte-wise) and PURE_OPTIONS.
set(PURE_SOURCES
  convert/body_map.cpp
  lang/language_header.cpp
  lang/path_join.cpp
  lang/text_lookup.cpp
  options/option_codec.cpp
)
add_library(plugin_pure STATIC ${PURE_SOURCES} ${TEXT_COMPARE_SOURCE})
target_include_directories(plugin_pure PUBLIC ${CMAKE_SOURCE_DIR} ${PROFILE_DIR})
target_compile_options(plugin_pure PRIVATE ${WARNINGS} ${PURE_OPTIONS})
