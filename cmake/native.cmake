# The native build with clang: the pure code, its unit tests and its fuzz targets under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-g -O1 ${SANITIZERS})
add_link_options(${SANITIZERS})

# Texts compare byte by byte here. The coverage instrumentation guides the fuzzer; the unit tests
# link the same library, and the sanitizer runtime answers the instrumentation's calls there.
set(TEXT_COMPARE_SOURCE base/text_compare_bytes.cpp)
set(PURE_OPTIONS -fsanitize=fuzzer-no-link)
set(PURE_CXX_OPTIONS "")
include(cmake/pure.cmake)

enable_testing()
add_subdirectory(tests)
add_subdirectory(fuzz)
