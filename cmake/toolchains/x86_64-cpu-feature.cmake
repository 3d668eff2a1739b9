# x86-64 Linux with the host's g++, for a processor with one more feature
# (NUXEXP_CPU_FEATURE, set by the toolchain file that includes this one; the
# build adds -m<feature>). The machine that runs the tests may lack it, so
# the build counts as a cross build whose "emulator" runs each test program
# where the processor has the feature, and elsewhere reports the program's
# tests as skipped (cmake/run-where-cpu-has.cpp, compiled here for the host,
# without the feature).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT "-m${NUXEXP_CPU_FEATURE}")

get_property(nuxexp_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT nuxexp_in_try_compile)
  set(nuxexp_gate ${CMAKE_BINARY_DIR}/run-where-cpu-has-${NUXEXP_CPU_FEATURE})
  if(NOT EXISTS ${nuxexp_gate})
    execute_process(
      COMMAND g++ -O2 "-DNUXEXP_CPU_FEATURE=\"${NUXEXP_CPU_FEATURE}\"" -o ${nuxexp_gate}
              ${CMAKE_CURRENT_LIST_DIR}/../run-where-cpu-has.cpp
      RESULT_VARIABLE nuxexp_gate_built)
    if(NOT nuxexp_gate_built EQUAL 0)
      message(FATAL_ERROR "could not compile cmake/run-where-cpu-has.cpp for the host")
    endif()
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${nuxexp_gate})
endif()
