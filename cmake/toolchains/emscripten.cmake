# Cross build with Emscripten (Debian's emcc), WebAssembly for the browser
# and Node; the tests run under Node. Its fesetround answers success and
# changes nothing, and the library picks its mode-free back end there by
# itself (Emscripten defines __wasm__). Static library, no threads (no
# -pthread), no C++ exceptions.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
# Debian's emcc runs its JavaScript optimiser with the Node modules that
# Debian packages, which a Node of another origin does not search.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sTOTAL_STACK=4194304 -sNODERAWFS=1")
# Emscripten 3.1.6's loader fetches the .wasm with fetch() when Node has it,
# which fails on a file path; without fetch it reads the file.
find_program(NUXEXP_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUXEXP_NODE} --no-experimental-fetch)
