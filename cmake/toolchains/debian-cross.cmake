# What every cross build with one of Debian's cross compilers shares; the
# toolchain file of each target sets NUXEXP_CROSS_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR, includes this, and names its emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NUXEXP_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NUXEXP_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${NUXEXP_CROSS_TRIPLET})

# Headers of the host that are the same on every architecture (gmpxx.h,
# GoogleTest's sources) are found under /; libraries only for the target.
set(CMAKE_FIND_ROOT_PATH /usr/${NUXEXP_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
