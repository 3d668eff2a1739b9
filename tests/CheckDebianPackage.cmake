# Builds the DEB package from the install rules and checks that it holds the
# headers, the library with its SONAME link and the CMake package.
#   cmake -DCPACK=cpack -DBUILD_DIR=... -P CheckDebianPackage.cmake
execute_process(COMMAND ${CPACK} -G DEB -B ${BUILD_DIR}/deb WORKING_DIRECTORY ${BUILD_DIR}
  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
file(GLOB packages ${BUILD_DIR}/deb/*.deb)
list(GET packages 0 package)
execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(expected
    "/usr/include/NUXExpInterval.h" "/usr/include/NUXExpRounding.h"
    "/usr/include/NUXExpExport.h" "libNUXExpIntervalArithmetic.so.1 ->"
    "NUXExpIntervalArithmeticConfig.cmake" "NUXExpIntervalArithmeticConfigVersion.cmake"
    "NUXExpIntervalArithmeticTargets.cmake" "pkgconfig/NUXExpIntervalArithmetic.pc")
  string(FIND "${contents}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${package} lacks ${expected}:\n${contents}")
  endif()
endforeach()
message(STATUS "${package}:\n${contents}")
