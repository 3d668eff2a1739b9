// Internal: the registers in which an empty asm statement holds a double,
// and a pair of doubles, on each target. The optimisation barriers use them
// to hide values from the optimiser; the public header uses them to keep a
// point interval's value apart from its neighbours, and to hide the double
// that an integer converts to. Included by clients of
// either form, with any compiler: where the compiler has no GNU asm, or the
// target no class below, nothing is defined.
#ifndef NUXEXP_INTERNAL_REGISTER_CLASSES_H_
#define NUXEXP_INTERNAL_REGISTER_CLASSES_H_

#include "../NUXExpExport.h"

// A floating-point register of the target: xmm (x86 with SSE2), a SIMD&FP
// register (aarch64), a VSX register (POWER), an FPR (RISC-V with the D
// extension, IBM Z), a local (WebAssembly). A pair stays in one vector
// register where the target has them (IBM Z only from z13, with its vector
// facility).
#if defined(__GNUC__) || defined(__clang__)
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define NUXEXP_INTERNAL_DOUBLE_REGISTER "+x"
#define NUXEXP_INTERNAL_PAIR_REGISTER "+x"
#elif defined(__aarch64__)
#define NUXEXP_INTERNAL_DOUBLE_REGISTER "+w"
#define NUXEXP_INTERNAL_PAIR_REGISTER "+w"
#elif defined(__powerpc64__) && defined(__VSX__)
#define NUXEXP_INTERNAL_DOUBLE_REGISTER "+wa"
#define NUXEXP_INTERNAL_PAIR_REGISTER "+wa"
#elif defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64
#define NUXEXP_INTERNAL_DOUBLE_REGISTER "+f"
#elif defined(__wasm__)
#define NUXEXP_INTERNAL_DOUBLE_REGISTER "+r"
#elif defined(__s390x__)
#define NUXEXP_INTERNAL_DOUBLE_REGISTER "+f"
#if defined(__VX__)
#define NUXEXP_INTERNAL_PAIR_REGISTER "+v"
#endif
#endif
#endif

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

// The value of a point interval [x, x], kept a scalar of its own. A
// client's vectoriser sees that two point intervals are built from two
// neighbouring doubles in memory (the coordinates of a point passed by
// value, which the compiler spilled on entry) and fetches both with one
// 16-byte load, to split it in registers. That load cannot take its value
// from the two 8-byte stores of the spill: it waits until both reach the
// cache, a dozen cycles or more at the top of every predicate that takes
// its points by value, before the first operator can start. The empty asm
// is an opaque use of each value on its own, so nothing pairs them; it
// emits no instruction.
inline void KeepScalar(double& value) {
#if defined(NUXEXP_INTERNAL_DOUBLE_REGISTER)
  __asm__("" : NUXEXP_INTERNAL_DOUBLE_REGISTER(value));
#else
  (void)value;
#endif
}

// One double hidden from the optimiser: the volatile asm may change it, so
// from here on its value is unknown at compile time, and nothing computed
// from it is folded or moved across it (NUXExpFpBarrier.h names every hazard
// this defends against). Without a register class, a volatile round trip
// through memory.
inline void HideFromOptimizer(double& value) {
#if defined(NUXEXP_INTERNAL_DOUBLE_REGISTER)
  __asm__ volatile("" : NUXEXP_INTERNAL_DOUBLE_REGISTER(value));
#else
  volatile double opaque = value;
  value = opaque;
#endif
}

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_REGISTER_CLASSES_H_
