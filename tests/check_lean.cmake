# Checks that PROGRAM carries none of the C++ run time that str has no use
# for: exceptions, RTTI, std::error_code and operator new.
# Usage: cmake -DNM=... -DPROGRAM=... -P check_lean.cmake
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*(__cxa_throw|__gxx_personality|operator new|typeinfo for|error_category)[^\n]*" found
       "${symbols}")
if(found)
  list(LENGTH found count)
  list(SUBLIST found 0 5 some)
  list(JOIN some "\n" some)
  message(FATAL_ERROR "run time it does not use, in ${PROGRAM}: ${count} symbols, such as\n${some}")
endif()
