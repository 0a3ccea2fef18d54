# Writes the profile, which the top CMakeLists.txt has read, as the C header generated/profile.h
# for both builds, and as KEY=VALUE lines for the build's own scripts.

set(PROFILE_TEXTS NAME VERSION_TEXT DESCRIPTOR_NAME FILE_MASK SIGNATURE TITLE DESCRIPTION COPYRIGHT
    FILE_TYPE MENU ABOUT_COMMAND GOTO_COMMAND IDENTITY_LINE FILE_DESCRIPTION COMMENTS VERSION
    AUTHOR_ADDRESS)
set(profile_values "")
foreach(text IN LISTS PROFILE_TEXTS)
  string(APPEND profile_values "CONVERTER_${text}=${CONVERTER_${text}}\n")
  # Backslashes and quotes are escaped so that every text reads back as written.
  string(REPLACE "\\" "\\\\" escaped "${CONVERTER_${text}}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  set(CONVERTER_${text}_C "${escaped}")
endforeach()
string(REPLACE "." "," CONVERTER_VERSION_WORDS "${CONVERTER_VERSION}")

set(PROFILE_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/res/profile.h.in ${PROFILE_DIR}/profile.h @ONLY)
file(WRITE ${PROFILE_DIR}/profile.values "${profile_values}")
