# Checks that PROGRAM carries no symbol table, as a stripped install has none.
# Usage: cmake -DOBJDUMP=... -DPROGRAM=... -P check_stripped.cmake
execute_process(COMMAND ${OBJDUMP} -t ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
if(NOT symbols MATCHES "SYMBOL TABLE:[\r\n]+no symbols")
  message(FATAL_ERROR "${PROGRAM} has a symbol table: it is not stripped")
endif()
