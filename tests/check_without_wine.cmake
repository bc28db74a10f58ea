# Configures a scratch cross tree as on a machine without wine: on a PATH that
# holds the cross tools (CROSS_TOOLS, a glob) and nothing else. With the tests
# on, configuration must stop and name tools/setup; with them off, str.exe
# must build.
# Usage: cmake -DSOURCE_DIR=... -DSCRATCH=... -DGENERATOR=... -DMAKE_PROGRAM=...
#              -DTOOLCHAIN_FILE=... -DCROSS_TOOLS=... -P check_without_wine.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/bin)
file(GLOB tools ${CROSS_TOOLS})
foreach(tool IN LISTS tools)
  get_filename_component(name ${tool} NAME)
  file(CREATE_LINK ${tool} ${SCRATCH}/bin/${name} SYMBOLIC)
endforeach()
set(without_wine ${CMAKE_COMMAND} -E env PATH=${SCRATCH}/bin ${CMAKE_COMMAND})
set(configure ${without_wine} -S ${SOURCE_DIR} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})

execute_process(COMMAND ${configure} -B ${SCRATCH}/tested -DBUILD_TESTING=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(status EQUAL 0 OR NOT log MATCHES "wine is missing.*tools/setup")
  message(FATAL_ERROR "With the tests on and no wine, configuration went on or did not name tools/setup:\n${log}")
endif()

execute_process(COMMAND ${configure} -B ${SCRATCH}/untested -DBUILD_TESTING=OFF
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "With the tests off and no wine, configuration failed:\n${log}")
endif()
execute_process(COMMAND ${without_wine} --build ${SCRATCH}/untested
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0 OR NOT EXISTS ${SCRATCH}/untested/str.exe)
  message(FATAL_ERROR "Without wine, str.exe did not build:\n${log}")
endif()
