# Cross build for WebAssembly (wasm32-wasi) with clang and Debian's
# wasi-libc and libc++; the tests run under Node's WASI
# (cmake/run-under-node-wasi.mjs). WebAssembly has no rounding mode, so the
# library uses its mode-free back end; WASI has no threads, no C++
# exceptions and no shared libraries, and the library is a static one.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# libc++'s headers for wasm32 and no others (a toolchain that includes this
# one may name its own first): with the host's libc++ installed
# (libc++-dev), clang searches /usr/include/c++/v1 after them too, whose
# wrappers of the C headers share their include guards and so hide
# wasi-libc's own.
if(NOT DEFINED nuxexp_wasm_libcxx_include)
  set(nuxexp_wasm_libcxx_include ${CMAKE_SYSROOT}/include/wasm32-wasi/c++/v1)
endif()
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -nostdinc++ -isystem ${nuxexp_wasm_libcxx_include}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,stack-size=4194304")
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(NUXEXP_NODE node REQUIRED)
# The flag is needed by Node 18 (Debian 12's) and accepted by later ones.
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUXEXP_NODE} --experimental-wasi-unstable-preview1
  --no-warnings ${CMAKE_CURRENT_LIST_DIR}/../run-under-node-wasi.mjs)
