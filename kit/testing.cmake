# What every test program of the project is built with: GoogleTest from Debian's sources, built
# with the project's compiler, and add_test_program, which the converter's tests and the kit's use
# alike.
enable_testing()
# The kit's own tests, and the fuzzing of the contract's code, are the template's to run for
# every change of the kit; a derived project runs them with ./make.sh test --all.
option(KIT_OWN_TESTS "Build and run the kit's own tests" ON)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

function(add_test_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${PROFILE_DIR})
  target_link_libraries(${name} PRIVATE gtest_main)
  # Test discovery runs the program at test time (under Wine for the Windows build).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
