# The DLL as the second compiler builds it (clang and lld, cmake/clang-i686.cmake), held to what the
# GCC build's DLL is held to: its headers (check_dll.cmake), then the black-box tests of the
# descriptor, the conversion and the golden values, run by the GCC build's test program from a
# folder where it finds the second DLL beside it, as it finds the first one in its own.
#   cmake -DDLL=CLANG_DLL -DOBJDUMP=... -DSIZE_LIMIT=N -DBIN=GCC_BIN -DWORK=DIR -DWINE_SH=... -DWINE_PREFIX=...
#         -P second_compiler.cmake
if(NOT EXISTS "${DLL}")
  message(FATAL_ERROR "${DLL} is missing: ./make.sh build (or test) builds it with clang")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DDLL=${DLL} -DOBJDUMP=${OBJDUMP} -DSIZE_LIMIT=${SIZE_LIMIT}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_dll.cmake RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the clang-built DLL fails the checks of its headers")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${BIN}/plugin_tests.exe ${BIN}/samples ${BIN}/languages ${DLL} DESTINATION ${WORK})
execute_process(COMMAND ${WINE_SH} ${WINE_PREFIX} ${WORK}/plugin_tests.exe
                        --gtest_filter=PluginTest.*:GoldenTest.*:Descriptor.*
                RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${WORK})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the black-box tests fail against the clang-built DLL")
endif()
