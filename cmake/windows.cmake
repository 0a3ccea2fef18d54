# The 32-bit Windows build: the plug-in DLL, its tests under Wine and the tools.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Test programs and tools run under Wine in the build's private prefix.
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for running tests")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/kit/scripts/wine.sh ${WINE_PREFIX})

# Everything is linked statically so the DLL and the programs need no compiler runtime DLL.
add_link_options(-static -Wl,--fatal-warnings)

# Resource scripts are read as UTF-8, the profile's text: the string table and the version block
# then carry its letters as they are (windres would read each byte as a letter of code page 1252).
string(APPEND CMAKE_RC_FLAGS " -c 65001")

# SSE2 is assumed (every x86 processor of the last twenty years has it): the body mapping uses it.
set(PURE_OPTIONS -O2 -msse2)
set(PURE_CXX_OPTIONS -fno-exceptions -fno-rtti)
include(cmake/pure.cmake)

set(PLUGIN_SOURCES
  convert/converter.cpp
  lang/language_file.cpp
  lang/load_text.cpp
  lang/localize_dialog.cpp
  lang/modal_dialog.cpp
  options/option_controls.cpp
  options/options.cpp
  options/options_dialog.cpp
  plugin/plugin.cpp
  plugin/text_service.cpp
)
# The files of ui/: what the dialogs share, and each command's dialog in a file of its own, which is
# built without being listed here.
file(GLOB COMMAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/*.cpp)
list(APPEND PLUGIN_SOURCES ${COMMAND_SOURCES})

# The plug-in's code, built once: the DLL and the white-box tests link it.
add_library(plugin_core STATIC ${PLUGIN_SOURCES})
target_compile_options(plugin_core PRIVATE ${WARNINGS} -O2 -fno-exceptions -fno-rtti)
target_compile_definitions(plugin_core PUBLIC WIN32_LEAN_AND_MEAN)
target_link_libraries(plugin_core PUBLIC plugin_pure)

# The DLL: the target is `plugin` whatever the converter is called; its file is the profile's.
configure_file(plugin/plugin.def.in ${PROFILE_DIR}/plugin.def @ONLY)
add_library(plugin SHARED ${PROFILE_DIR}/plugin.def res/plugin.rc)
set_target_properties(plugin PROPERTIES PREFIX "" OUTPUT_NAME ${CONVERTER_NAME} LINKER_LANGUAGE CXX)
target_include_directories(plugin PRIVATE ${CMAKE_SOURCE_DIR} ${PROFILE_DIR})
target_link_libraries(plugin PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,plugin_core>")
# The .def keeps the stdcall export undecorated; the fix-up is what it relies on.
target_link_options(plugin PRIVATE -s -Wl,--enable-stdcall-fixup)
# Two builds of one commit give the same bytes: no link time stamp (the PE header's and the export
# directory's, which the checksum follows), and no build folder in what __FILE__ gives, for any
# path the code is compiled from. tests/reproducible/ builds the DLL again elsewhere and compares.
target_link_options(plugin PRIVATE -Wl,--no-insert-timestamp)
foreach(code plugin_core plugin_pure kit_contract)
  target_compile_options(${code} PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                         -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
endforeach()

find_package(Python3 COMPONENTS Interpreter REQUIRED)

# The kit (kit/): the workbench, the stand-in reader, the reader window, the picture programs,
# the shipped files beside them, and its tests.
include(kit/testing.cmake)
add_subdirectory(kit)
add_subdirectory(bench)

add_subdirectory(tests)
