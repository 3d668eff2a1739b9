# Cross build for 64-bit RISC-V Linux (RV64GC, little-endian) with Debian's
# cross compiler. Its rounding mode is the frm field, reached through
# <cfenv>. The tests run under qemu-user on the cross toolchain's own
# runtime, so no riscv64 package is needed; GMP is not there either, and the
# residue oracle checks the bounds.
set(NUXEXP_CROSS_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 -L /usr/riscv64-linux-gnu)
