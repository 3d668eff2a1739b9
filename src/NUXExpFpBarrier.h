// Private: keeps the compiler from evaluating rounding-sensitive double
// arithmetic anywhere but at run time, exactly where it is written.
#ifndef NUXEXP_FP_BARRIER_H_
#define NUXEXP_FP_BARRIER_H_

#include <cfloat>

// With excess precision (x87 arithmetic) a "double" result would be rounded
// twice, first to the register's width and then to double, and the directed
// bounds would no longer be the tightest or even correct.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error \
    "NUXExpIntervalArithmetic needs double arithmetic without excess precision (FLT_EVAL_METHOD == 0)"
#endif

namespace NUXExpPlatform {

// One defence against every way an optimiser breaks directed rounding. The
// compiler assumes that the empty asm statement may change the value, so it
// must treat it as unknown from then on:
//  - constant propagation: operands visible at compile time (literals, or
//    values exposed by inlining and LTO) would be folded in round-to-nearest,
//    whatever mode is in force when the code runs;
//  - code motion across the mode switch: an operation could be scheduled
//    before the write of the control state, or after a later restore; the
//    barriers are volatile and keep their order with the switch, and the
//    operation must sit between the barrier on its operands and the one on
//    its result;
//  - algebraic rewriting: -((-a) - b) is folded to a + b, and
//    -((-a) * b) to a * b, which computes the upper bound in the wrong
//    direction; the barrier on the negated operand keeps the negation apart;
//  - contraction and merging: a product cannot be fused into a later
//    addition (FMA), nor shared between two computations, through a barrier.
// The private flags (-frounding-math, -ffp-contract=off) stay as a second
// line, but they do not hold under inlining and LTO on their own.
inline void HideFromOptimizer(double& value) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __asm__ volatile("" : "+x"(value));
#elif defined(__GNUC__) && defined(__aarch64__)
  __asm__ volatile("" : "+w"(value));
#else
  volatile double opaque = value;
  value = opaque;
#endif
}

// The four operations, each computed at run time in the mode in force.
inline double AddAtRunTime(double a, double b) {
  HideFromOptimizer(a);
  HideFromOptimizer(b);
  double result = a + b;
  HideFromOptimizer(result);
  return result;
}

inline double SubtractAtRunTime(double a, double b) {
  HideFromOptimizer(a);
  HideFromOptimizer(b);
  double result = a - b;
  HideFromOptimizer(result);
  return result;
}

inline double MultiplyAtRunTime(double a, double b) {
  HideFromOptimizer(a);
  HideFromOptimizer(b);
  double result = a * b;
  HideFromOptimizer(result);
  return result;
}

inline double DivideAtRunTime(double a, double b) {
  HideFromOptimizer(a);
  HideFromOptimizer(b);
  double result = a / b;
  HideFromOptimizer(result);
  return result;
}

}  // namespace NUXExpPlatform

#endif  // NUXEXP_FP_BARRIER_H_
