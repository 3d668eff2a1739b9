# x86-64 with FMA (and so AVX): the mode-free back end then takes the exact
# error of a product, and a quotient's remainder, from one fused
# multiply-add.
set(NUXEXP_CPU_FEATURE fma)
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-cpu-feature.cmake)
