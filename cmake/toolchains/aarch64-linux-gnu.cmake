# Cross build for 64-bit Arm Linux with Debian's cross compiler; the tests
# run under qemu-user, which emulates the FPCR rounding modes exactly.
# Target libraries (GMP) come from Debian's arm64 packages via multiarch.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers of the host that are the same on every architecture (gmpxx.h,
# GoogleTest's sources) are found under /; libraries only for the target.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run on Debian's multiarch arm64 runtime (libc6:arm64,
# libstdc++6:arm64), found by the target's loader on its usual paths. (The
# cross toolchain's own copy, given to qemu with -L, hangs on the first
# thread that a program creates.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
