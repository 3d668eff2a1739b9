# Compile options shared by the library and everything built from its
# sources. The floating-point options are the one place that keeps the
# compiler from assuming round-to-nearest or from fusing and reassociating
# arithmetic; they apply PRIVATE to the library's own sources and never leak
# into consumers.

option(NUXEXP_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(nuxexp_use_strict_floating_point target)
  if(NUXEXP_WASM)
    # No rounding mode to respect, and clang refuses to pretend otherwise:
    # only fusing and reassociation are kept away from the error-free
    # transformations.
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
    return()
  endif()
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:GNU>:-frounding-math -ffp-contract=off -fno-fast-math>
    $<$<CXX_COMPILER_ID:Clang,AppleClang>:-ffp-model=strict>
    $<$<CXX_COMPILER_ID:MSVC>:/fp:strict>)
endfunction()

function(nuxexp_use_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${NUXEXP_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
      $<$<BOOL:${NUXEXP_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()
