# Builds the two Debian packages from the install rules, checks what each
# holds and what it depends on, runs lintian on both (no error, no
# warning), and unpacks them into a scratch root for the consumer tests.
#   cmake -DCPACK=cpack -DBUILD_DIR=... -DVERSION=1.0.0 -DLIBDIR=lib/x86_64-linux-gnu
#         -P CheckDebianPackages.cmake
set(deb ${BUILD_DIR}/deb)
file(REMOVE_RECURSE ${deb})
execute_process(COMMAND ${CPACK} -G DEB -B ${deb} WORKING_DIRECTORY ${BUILD_DIR}
  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
string(REGEX MATCH "^[0-9]+" major ${VERSION})
set(runtime libnuxexpintervalarithmetic${major})
set(development libnuxexpintervalarithmetic-dev)

find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian not found: install the lintian package")
endif()

# package, then what its file list must hold; a leading ! means must not.
function(check_package name)
  file(GLOB package ${deb}/${name}_${VERSION}_*.deb)
  if(NOT package)
    file(GLOB made ${deb}/*.deb)
    message(FATAL_ERROR "no package ${name} ${VERSION} among: ${made}")
  endif()
  execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
  foreach(expected IN LISTS ARGN)
    set(wanted TRUE)
    if(expected MATCHES "^!(.*)$")
      set(expected ${CMAKE_MATCH_1})
      set(wanted FALSE)
    endif()
    string(FIND "${contents}" "${expected}" at)
    if(wanted AND at EQUAL -1)
      message(FATAL_ERROR "${package} lacks ${expected}:\n${contents}")
    elseif(NOT wanted AND NOT at EQUAL -1)
      message(FATAL_ERROR "${package} should not hold ${expected}:\n${contents}")
    endif()
  endforeach()
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${package}
    OUTPUT_VARIABLE tags ERROR_VARIABLE lintianErrors RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "lintian on ${package}:\n${tags}${lintianErrors}")
  endif()
  execute_process(COMMAND dpkg-deb -x ${package} ${deb}/root COMMAND_ERROR_IS_FATAL ANY)
  set(package ${package} PARENT_SCOPE)
  message(STATUS "${package}: lintian clean\n${contents}")
endfunction()

set(doc ./usr/share/doc)
check_package(${runtime}
  "./usr/${LIBDIR}/libNUXExpIntervalArithmetic.so.1 -> libNUXExpIntervalArithmetic.so.${VERSION}"
  "./usr/${LIBDIR}/libNUXExpIntervalArithmetic.so.${VERSION}"
  "${doc}/${runtime}/copyright" "${doc}/${runtime}/changelog.gz"
  "!/usr/include/" "!libNUXExpIntervalArithmetic.so ->")
check_package(${development}
  "./usr/include/NUXExpInterval.h" "./usr/include/NUXExpRounding.h"
  "./usr/include/NUXExpExport.h" "./usr/include/NUXExpVersion.h"
  "./usr/${LIBDIR}/libNUXExpIntervalArithmetic.so -> libNUXExpIntervalArithmetic.so.1"
  "./usr/${LIBDIR}/cmake/NUXExpIntervalArithmetic/NUXExpIntervalArithmeticConfig.cmake"
  "NUXExpIntervalArithmeticConfigVersion.cmake" "NUXExpIntervalArithmeticTargets.cmake"
  "./usr/${LIBDIR}/pkgconfig/NUXExpIntervalArithmetic.pc"
  "${doc}/${development}/copyright" "${doc}/${development}/changelog.gz"
  "!libNUXExpIntervalArithmetic.so.${VERSION}")
execute_process(COMMAND dpkg-deb -f ${package} Depends OUTPUT_VARIABLE depends
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT depends STREQUAL "${runtime} (= ${VERSION})")
  message(FATAL_ERROR "${package} depends on \"${depends}\", not on ${runtime} (= ${VERSION})")
endif()
