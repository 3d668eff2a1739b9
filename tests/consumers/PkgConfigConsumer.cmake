# Builds and runs the consumer with nothing but `pkg-config --cflags --libs`.
#   cmake -DPREFIX=... -DCXX=... -DSOURCE=consumer.cpp -DBINARY=... -P PkgConfigConsumer.cmake
set(ENV{PKG_CONFIG_PATH} "")
file(GLOB_RECURSE pcFiles "${PREFIX}/*/NUXExpIntervalArithmetic.pc")
list(GET pcFiles 0 pcFile)
get_filename_component(pcDir ${pcFile} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcDir})
execute_process(COMMAND pkg-config --cflags --libs NUXExpIntervalArithmetic
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND pkg-config --variable=libdir NUXExpIntervalArithmetic
  OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CXX} -std=c++17 ${SOURCE} ${flags} -Wl,-rpath,${libdir} -o ${BINARY}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${BINARY} COMMAND_ERROR_IS_FATAL ANY)
