# The native build with clang: the pure code and its unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-g -O1 ${SANITIZERS})
add_link_options(${SANITIZERS})

add_library(mtffpure STATIC ${PURE_SOURCES} plugin/text_compare_bytes.cpp)
target_include_directories(mtffpure PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(mtffpure PRIVATE ${WARNINGS})

enable_testing()
add_subdirectory(tests)
add_subdirectory(fuzz)
