# Cross-builds the 32-bit Windows plug-in with clang and lld, for the same target and from the same
# mingw-w64 headers and libraries as cmake/mingw-i686.cmake: the second compiler that proves the
# sources are not one compiler's dialect. Everything in which the two compilers differ is here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# clang finds the C library of the target but not the C++ library of the mingw GCC (the -posix
# one, as in the GCC build): its headers and its libraries are named here.
set(MINGW_GCC_DIR /usr/lib/gcc/i686-w64-mingw32/12-posix)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${MINGW_GCC_DIR}/include/c++
                                           ${MINGW_GCC_DIR}/include/c++/i686-w64-mingw32)
add_link_options(-fuse-ld=lld -L${MINGW_GCC_DIR})

# lld's mingw driver knows --whole-archive but not --push-state, which CMake would ask GNU ld's
# --help about and then use.
set(_CMAKE_LINKER_PUSHPOP_STATE_SUPPORTED FALSE CACHE INTERNAL "lld's mingw driver has no push-state")
