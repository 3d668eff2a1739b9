# x86-64 with AVX-512F: the mode-free back end then rounds each operation by
# the instruction's embedded rounding.
set(NUXEXP_CPU_FEATURE avx512f)
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-cpu-feature.cmake)
