# The native build with clang: the pure code, its unit tests and its fuzz targets under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-g -O1 ${SANITIZERS})
add_link_options(${SANITIZERS})

set(PURE_OPTIONS -fsanitize=fuzzer-no-link)
set(PURE_CXX_OPTIONS "")
include(cmake/pure.cmake)

include(kit/testing.cmake)
add_subdirectory(tests)
add_subdirectory(kit/tests)
add_subdirectory(fuzz)
