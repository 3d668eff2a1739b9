# Cross build for 64-bit Arm Linux with Debian's cross compiler; the tests
# run under qemu-user, which emulates the FPCR rounding modes exactly.
# Target libraries (GMP) come from Debian's arm64 packages via multiarch.
set(NUXEXP_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# The tests run on Debian's multiarch arm64 runtime (libc6:arm64,
# libstdc++6:arm64), found by the target's loader on its usual paths. (The
# cross toolchain's own copy, given to qemu with -L, hangs on the first
# thread that a program creates.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
