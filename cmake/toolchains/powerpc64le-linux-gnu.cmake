# Cross build for 64-bit little-endian POWER Linux with Debian's cross
# compiler; the tests run under qemu-user, which emulates the FPSCR
# rounding modes exactly. Target libraries (GMP) and the runtime come from
# Debian's ppc64el packages via multiarch.
set(NUXEXP_CROSS_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le)
