# Installs BUILD_DIR into a scratch PREFIX, stripped, and checks what a package
# gets: PROGRAM (relative to PREFIX) alone, without symbols, writing its line.
# With PE_CHECK, the installed program must also pass check_pe.cmake.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM=bin/str -DOBJDUMP=...
#              [-DEMULATOR=wine] [-DPE_CHECK=ON] -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
if(NOT installed STREQUAL PROGRAM)
  message(FATAL_ERROR "The install holds \"${installed}\"; it should hold ${PROGRAM} alone")
endif()

set(PROGRAM ${PREFIX}/${PROGRAM})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} INPUT_FILE /dev/null OUTPUT_FILE ${PREFIX}.out
                RESULT_VARIABLE status)
file(READ ${PREFIX}.out written HEX)
# "ağır döyüş\n" in UTF-8
if(NOT status EQUAL 0 OR NOT written STREQUAL "61c49fc4b1722064c3b679c3bcc59f0a")
  message(FATAL_ERROR "${PROGRAM} ended with status ${status} and wrote the bytes ${written}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/check_stripped.cmake)
if(PE_CHECK)
  include(${CMAKE_CURRENT_LIST_DIR}/check_pe.cmake)
endif()
