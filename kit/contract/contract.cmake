# kit_contract: the code the plug-in and the kit share. The language files' rules (the plug-in
# reads its files by them, lng-check and lng-template judge files by them) and text equality as
# the plug-in defines it. Pure code, built with the caller's PURE_OPTIONS and PURE_CXX_OPTIONS, so
# that the fuzz targets see it instrumented; the Windows build compares texts as lstrcmpA does,
# the native one byte by byte.
if(WIN32)
  set(text_compare ${CMAKE_CURRENT_LIST_DIR}/text_compare_win.cpp)
else()
  set(text_compare ${CMAKE_CURRENT_LIST_DIR}/text_compare_bytes.cpp)
endif()
add_library(kit_contract STATIC
  ${CMAKE_CURRENT_LIST_DIR}/language_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_join.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_lookup.cpp
  ${text_compare}
)
target_include_directories(kit_contract PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(kit_contract PRIVATE ${WARNINGS} ${PURE_OPTIONS}
                       "$<$<COMPILE_LANGUAGE:CXX>:${PURE_CXX_OPTIONS}>")
