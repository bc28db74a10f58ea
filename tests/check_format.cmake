# Checks that every C and C++ source tracked by the checkout at SOURCE_DIR keeps
# to its .clang-format. What git does not track (build trees, the sources CMake
# generates in them) is not the project's and is not looked at.
# Usage: cmake -DGIT=... -DCLANG_FORMAT=... -DSOURCE_DIR=... -P check_format.cmake
execute_process(COMMAND ${GIT} -c core.quotePath=off ls-files -- *.c *.cpp *.hpp WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE tracked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git could not list the sources of ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
set(sources "")
foreach(source IN LISTS tracked)
  if(EXISTS ${SOURCE_DIR}/${source}) # deleted, not yet committed
    list(APPEND sources ${source})
  endif()
endforeach()
if(NOT sources)
  message(FATAL_ERROR "${SOURCE_DIR} tracks no C or C++ source to check")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources} WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Sources above differ from .clang-format (clang-format -i rewrites them)")
endif()
