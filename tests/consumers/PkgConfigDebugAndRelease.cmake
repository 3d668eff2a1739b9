# Builds the library by itself twice, Debug and Release, each a build of
# one configuration, and installs both to one prefix in each order, the two
# installs within a second of each other: whatever the order and the
# files' times, pkg-config's NUXExpIntervalArithmetic must name the Release
# library and NUXExpIntervalArithmetic<postfix> the Debug one.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=... -DOPTIONS=...
#         -DDEBUG_POSTFIX=d -P PkgConfigDebugAndRelease.cmake
file(REMOVE_RECURSE ${WORK_DIR})
foreach(config Debug Release)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/${config} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${config} -DNUXEXP_BUILD_TESTS=OFF
    -DNUXEXP_BUILD_EXAMPLES=OFF -DNUXEXP_BUILD_BENCHMARKS=OFF ${OPTIONS}
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/${config}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(expected_Release "-lNUXExpIntervalArithmetic")
set(expected_Debug "-lNUXExpIntervalArithmetic${DEBUG_POSTFIX}")
foreach(order "Release;Debug" "Debug;Release")
  string(REPLACE ";" "-then-" name "${order}")
  set(prefix ${WORK_DIR}/${name})
  foreach(config ${order})
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${WORK_DIR}/${config} --prefix ${prefix}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(GLOB_RECURSE pcFiles "${prefix}/*/NUXExpIntervalArithmetic.pc")
  list(GET pcFiles 0 pcFile)
  get_filename_component(pcDir ${pcFile} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pcDir})
  foreach(config Release Debug)
    set(module NUXExpIntervalArithmetic)
    if(config STREQUAL "Debug")
      string(APPEND module ${DEBUG_POSTFIX})
    endif()
    execute_process(COMMAND pkg-config --libs-only-l ${module}
      OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT libs STREQUAL expected_${config})
      message(FATAL_ERROR "installed ${name}: pkg-config ${module} gives \"${libs}\", "
        "not \"${expected_${config}}\"")
    endif()
  endforeach()
endforeach()
message(STATUS "each configuration's pkg-config file names its own library, in either order")
