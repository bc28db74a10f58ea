# Runs check_format.cmake on a scratch checkout at CHECKOUT (under a directory
# named build/) with the style STYLE: a misformatted source that is not tracked,
# in a build tree named out/, is left alone; a tracked one fails the check.
# Usage: cmake -DGIT=... -DCLANG_FORMAT=... -DCHECKOUT=... -DSTYLE=... -P format_check_fixture.cmake
if(NOT CHECKOUT MATCHES "/build/")
  message(FATAL_ERROR "The checkout must lie under a directory named build/")
endif()
file(REMOVE_RECURSE ${CHECKOUT})
file(MAKE_DIRECTORY ${CHECKOUT}/out)
file(COPY ${STYLE} DESTINATION ${CHECKOUT})
set(misformatted "int  main( ){return 0;}\n")
file(WRITE ${CHECKOUT}/formatted.cpp "int main() { return 0; }\n")
file(WRITE ${CHECKOUT}/out/generated.cpp "${misformatted}")
execute_process(COMMAND ${GIT} init --quiet WORKING_DIRECTORY ${CHECKOUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GIT} add formatted.cpp WORKING_DIRECTORY ${CHECKOUT} COMMAND_ERROR_IS_FATAL ANY)

set(check ${CMAKE_COMMAND} -DGIT=${GIT} -DCLANG_FORMAT=${CLANG_FORMAT} -DSOURCE_DIR=${CHECKOUT}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_format.cmake)
execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The check failed on tracked sources that keep to the format:\n${log}")
endif()

file(WRITE ${CHECKOUT}/misformatted.cpp "${misformatted}")
execute_process(COMMAND ${GIT} add misformatted.cpp WORKING_DIRECTORY ${CHECKOUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(status EQUAL 0 OR NOT log MATCHES "misformatted\\.cpp:")
  message(FATAL_ERROR "The check passed a tracked misformatted source, or did not name it:\n${log}")
endif()
