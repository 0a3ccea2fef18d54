# Checks the built DLL's headers: i386, exactly the one undecorated export, imports from system
# DLLs only (no compiler runtime), and a stripped file of at most SIZE_LIMIT bytes (the profile's
# CONVERTER_DLL_SIZE_LIMIT, or the format's).
if(NOT SIZE_LIMIT MATCHES "^[0-9]+$")
  message(FATAL_ERROR "give the DLL's size limit in bytes: -DSIZE_LIMIT=N")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

if(NOT dump MATCHES "file format pei-i386")
  message(FATAL_ERROR "not an i386 PE file")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" name "${line}")
  string(TOUPPER "${name}" name)
  if(NOT name MATCHES "^(KERNEL32|USER32|MSVCRT)\\.DLL$")
    message(FATAL_ERROR "imports a DLL that is not a system DLL: ${name}")
  endif()
endforeach()
if(NOT imports)
  message(FATAL_ERROR "no import table found")
endif()

# The export table lists "[Ordinal/Name Pointer] Table" rows as: [   0] Name
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n((\t\\[[^\n]+\n)+)" table "${dump}")
string(REGEX MATCHALL "\\] [^\n]+" exports "${CMAKE_MATCH_1}")
if(NOT exports STREQUAL "] Tarnivel_Plugin_Entry")
  message(FATAL_ERROR "exports are '${exports}', not exactly Tarnivel_Plugin_Entry")
endif()

execute_process(COMMAND ${OBJDUMP} -h -t ${DLL} OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_" OR NOT sections MATCHES "no symbols")
  message(FATAL_ERROR "the DLL is not stripped")
endif()
file(SIZE ${DLL} size)
if(size GREATER SIZE_LIMIT)
  message(FATAL_ERROR "the DLL is ${size} bytes, more than its limit of ${SIZE_LIMIT} "
                      "(CONVERTER_DLL_SIZE_LIMIT)")
endif()
message(STATUS "${DLL}: ${size} bytes (at most ${SIZE_LIMIT}), imports ${imports}, "
               "export Tarnivel_Plugin_Entry")
