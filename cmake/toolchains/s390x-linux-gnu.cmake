# Cross build for IBM Z Linux (s390x, big-endian) with Debian's cross
# compiler. The tests run under qemu-user on the cross toolchain's own
# runtime, so no s390x package is needed; GMP is not there either, and the
# residue oracle checks the bounds.
set(NUXEXP_CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
