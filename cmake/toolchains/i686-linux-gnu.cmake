# Cross build for 32-bit x86 Linux with Debian's cross compiler. Doubles are
# computed by SSE2, as on x86-64: the x87 unit's excess precision is refused
# by the library, which keeps the x87 field in step with MXCSR's instead.
# Programs are linked statically (the i386 preset makes the library a static
# one, which a static program needs), so that the tests run natively on an
# x86-64 host with no emulator and no i386 package; GMP is not there for the
# target, and the residue oracle checks the bounds.
set(NUXEXP_CROSS_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
