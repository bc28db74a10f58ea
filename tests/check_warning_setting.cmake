# Configures a scratch tree with -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF, as a
# packager may, and checks that nothing there compiles with -Werror, the
# GoogleTest that a cross tree builds included; and that this tree
# (OWN_COMMANDS, set up with OWN_SETTING) compiles the program with -Werror
# exactly when its setting is on, so that the search is shown to find it.
# Usage: cmake -DSOURCE_DIR=... -DSCRATCH=... -DGENERATOR=... -DMAKE_PROGRAM=...
#              [-DTOOLCHAIN_FILE=... -DHOST_TOOLS=...] -DOWN_COMMANDS=... -DOWN_SETTING=...
#              -P check_warning_setting.cmake
function(read_commands database out)
  file(READ ${database} json)
  string(JSON count LENGTH "${json}")
  set(commands "")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON file GET "${json}" ${index} file)
    string(JSON command GET "${json}" ${index} command)
    list(APPEND commands "${file}: ${command}")
  endforeach()
  set(${out} "${commands}" PARENT_SCOPE)
endfunction()

read_commands(${OWN_COMMANDS} own)
list(FILTER own INCLUDE REGEX "/str\\.cpp: ")
if(NOT own)
  message(FATAL_ERROR "${OWN_COMMANDS} does not compile str.cpp")
endif()
if(own MATCHES " -Werror( |$)")
  set(werror ON)
else()
  set(werror OFF)
endif()
if(OWN_SETTING)
  set(OWN_SETTING ON)
else()
  set(OWN_SETTING OFF)
endif()
if(NOT werror STREQUAL OWN_SETTING)
  message(FATAL_ERROR "This tree was set up with warnings as errors ${OWN_SETTING}, yet compiles str.cpp as ${own}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
set(arguments -S ${SOURCE_DIR} -B ${SCRATCH} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
    -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF)
if(TOOLCHAIN_FILE)
  list(APPEND arguments -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DSTR_HOST_TOOLS=${HOST_TOOLS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The scratch tree did not configure:\n${log}")
endif()
read_commands(${SCRATCH}/compile_commands.json scratch)
if(TOOLCHAIN_FILE AND NOT scratch MATCHES "/gtest-all\\.cc: ")
  message(FATAL_ERROR "The cross tree does not build GoogleTest")
endif()
list(FILTER scratch INCLUDE REGEX " -Werror( |$)")
if(scratch)
  list(JOIN scratch "\n" scratch)
  message(FATAL_ERROR "With warnings as errors OFF, these still compile with -Werror:\n${scratch}")
endif()
