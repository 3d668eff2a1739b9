# wasm32-wasi with WebAssembly's vectors (-msimd128), by clang 19: a pair of
# bounds is one f64x2. Otherwise as cmake/toolchains/wasm32-wasi.cmake.
# Clang 19's libc++ for wasm32 is Debian's libc++-19-dev-wasm32 (and its
# libc++abi), installed under /usr/lib/llvm-19; the package conflicts with
# clang 14's, which the wasm32 cell uses, so it may instead be unpacked
# anywhere (dpkg-deb -x) and found through the environment variable
# NUXEXP_LIBCXX_19_WASM32, the root it was unpacked into (.ci/run does so).
set(nuxexp_libcxx /usr/lib/llvm-19)
if(DEFINED ENV{NUXEXP_LIBCXX_19_WASM32})
  set(nuxexp_libcxx $ENV{NUXEXP_LIBCXX_19_WASM32}/usr/lib/llvm-19)
endif()
if(NOT EXISTS ${nuxexp_libcxx}/include/wasm32-wasi/c++/v1/vector)
  message(FATAL_ERROR "clang 19's libc++ for wasm32 is not in ${nuxexp_libcxx}: install "
    "libc++-19-dev-wasm32, or unpack it and set NUXEXP_LIBCXX_19_WASM32 to where")
endif()
set(nuxexp_wasm_libcxx_include ${nuxexp_libcxx}/include/wasm32-wasi/c++/v1)
include(${CMAKE_CURRENT_LIST_DIR}/wasm32-wasi.cmake)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)

string(APPEND CMAKE_CXX_FLAGS_INIT " -msimd128")
string(APPEND CMAKE_C_FLAGS_INIT " -msimd128")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -L${nuxexp_libcxx}/lib/wasm32-wasi")
