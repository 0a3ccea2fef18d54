# The record format decodes its records with zlib: Debian's static library of the mingw build for
# the DLL, so that it imports no zlib DLL, and the system's for the native tree.
if(WIN32)
  set(FORMAT_LIBRARIES -l:libz.a)
else()
  set(FORMAT_LIBRARIES z)
endif()
# zlib's inflate adds about 33 KB to the DLL.
set(CONVERTER_DLL_SIZE_LIMIT 131072)
