# plugin_pure: the byte-level code with no Windows headers, defined once for both builds: the
# format's code and the options' codec, on top of what the plug-in shares with the kit. The
# plug-in, the native tests and the fuzz targets link it. The caller sets PURE_OPTIONS (for C and
# C++) and PURE_CXX_OPTIONS (for C++ alone).
include(kit/contract/contract.cmake)
include(cmake/format.cmake)
add_library(plugin_pure STATIC ${FORMAT_SOURCES} options/option_codec.cpp)
target_link_libraries(plugin_pure PUBLIC kit_contract)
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
