# Runs nuxexp_diagnostics_probe in each of the four modes and compares what
# it printed on each stream, byte for byte, with what it says it should.
#   cmake "-DPROBE=emulator;probe" -DWORK_DIR=... -P CheckDiagnostics.cmake
foreach(mode 0 1 2 3)
  set(prefix ${WORK_DIR}/diagnostics-${mode})
  execute_process(COMMAND ${PROBE} ${mode} ${prefix}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "mode ${mode}: the probe failed (${failed}):\n${out}${err}")
  endif()
  file(READ ${prefix}.out expectedOut)
  file(READ ${prefix}.err expectedErr)
  if(NOT out STREQUAL expectedOut)
    message(FATAL_ERROR "mode ${mode}: standard output\n[${out}]\nnot\n[${expectedOut}]")
  endif()
  if(NOT err STREQUAL expectedErr)
    message(FATAL_ERROR "mode ${mode}: standard error\n[${err}]\nnot\n[${expectedErr}]")
  endif()
endforeach()
message(STATUS "both checks print exactly their texts in every mode")
