// Internal: the mode-free back end's rounded primitives where the
// instruction itself names its rounding direction, so that neither the
// hardware's mode nor an error-free transformation is involved:
//
//   target                          instruction (rounded down)
//   x86-64 compiled for AVX-512F    vaddsd {rd-sae}, b, a, r   (embedded rounding)
//   RISC-V with the D extension     fadd.d r, a, b, rdn        (the static rm field)
//
// Both round the exact result once, as IEEE 754 defines it for the
// direction, whatever the hardware's own mode says. That is the defence
// against other code that changes the mode (fesetround, a write of MXCSR or
// frm), which the error-free transformations cannot survive: they are exact
// only while the hardware rounds to nearest.
//
// Status flags: AVX-512's embedded rounding also suppresses every
// exception, so on x86-64 the rounded primitives raise no flag at all; on
// RISC-V they raise the flags that IEEE 754 specifies, as the hardware
// form does.
//
// Included by NUXExpModeFreeArithmetic.h, which selects these primitives in
// place of its error-free ones where NUXExpExport.h defines
// NUXEXP_INTERNAL_STATIC_ROUNDING. An asm statement with inputs and an
// output is opaque to the optimiser, as the barriers are: nothing is folded
// or rewritten through it. It is not volatile: the same operands in the
// same direction give the same result, so the compiler may share it.
#ifndef NUXEXP_INTERNAL_STATIC_ROUNDING_H_
#define NUXEXP_INTERNAL_STATIC_ROUNDING_H_

#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)  // NUXExpExport.h selects the targets

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

namespace NUXExpStaticRounding {

// One instruction: `r = a op b` or `r = sqrt(a)`, rounded as `rounding`
// says. The four operations share their names on both targets: add, sub,
// mul, div.
//
//   direction (thread's field)   x86-64 (with -sae)   RISC-V rm
//   0 to nearest                 rn                   rne
//   1 downward                   rd                   rdn
//   2 upward                     ru                   rup
//   3 toward zero                rz                   rtz
//
// A scalar instruction of AVX-512 writes an xmm register and clears the
// rest of its zmm register, as every VEX-encoded one does.
#if defined(__x86_64__)
#define NUXEXP_INTERNAL_ROUND_SCALAR(instruction, rounding) \
  __asm__("v" instruction "sd %{" rounding "-sae%}, %2, %1, %0" : "=v"(r) : "v"(a), "v"(b))
#define NUXEXP_INTERNAL_ROUND_ROOT(rounding) \
  __asm__("vsqrtsd %{" rounding "-sae%}, %1, %1, %0" : "=v"(r) : "v"(a))
#define NUXEXP_INTERNAL_TO_NEAREST "rn"
#define NUXEXP_INTERNAL_DOWNWARD "rd"
#define NUXEXP_INTERNAL_UPWARD "ru"
#define NUXEXP_INTERNAL_TOWARD_ZERO "rz"
#else
#define NUXEXP_INTERNAL_ROUND_SCALAR(instruction, rounding) \
  __asm__("f" instruction ".d %0, %1, %2, " rounding : "=f"(r) : "f"(a), "f"(b))
#define NUXEXP_INTERNAL_ROUND_ROOT(rounding) __asm__("fsqrt.d %0, %1, " rounding : "=f"(r) : "f"(a))
#define NUXEXP_INTERNAL_TO_NEAREST "rne"
#define NUXEXP_INTERNAL_DOWNWARD "rdn"
#define NUXEXP_INTERNAL_UPWARD "rup"
#define NUXEXP_INTERNAL_TOWARD_ZERO "rtz"
#endif

// `operation` by `round_binary`, in the given rounding.
#define NUXEXP_INTERNAL_ROUND_OPERATION(round_binary, rounding) \
  switch (operation) {                                          \
    case Operation::kAdd:                                       \
      round_binary("add", rounding);                            \
      break;                                                    \
    case Operation::kSubtract:                                  \
      round_binary("sub", rounding);                            \
      break;                                                    \
    case Operation::kMultiply:                                  \
      round_binary("mul", rounding);                            \
      break;                                                    \
    case Operation::kDivide:                                    \
      round_binary("div", rounding);                            \
      break;                                                    \
  }

// `round(rounding)` in the rounding that `direction` names.
#define NUXEXP_INTERNAL_IN_DIRECTION(round, direction) \
  if ((direction) == 0) {                              \
    round(NUXEXP_INTERNAL_TO_NEAREST);                 \
  } else if ((direction) == 1) {                       \
    round(NUXEXP_INTERNAL_DOWNWARD);                   \
  } else if ((direction) == 2) {                       \
    round(NUXEXP_INTERNAL_UPWARD);                     \
  } else {                                             \
    round(NUXEXP_INTERNAL_TOWARD_ZERO);                \
  }

#define NUXEXP_INTERNAL_SCALAR_OPERATION(rounding) \
  NUXEXP_INTERNAL_ROUND_OPERATION(NUXEXP_INTERNAL_ROUND_SCALAR, rounding)

// a op b, rounded in `direction`. Downward, the direction of every bound,
// is the one instruction inline, behind a test that predicts (and that the
// compiler drops after an operator's switch); the other directions are out
// of line: inline, their instructions and branches in every primitive make
// the operators too large for the compiler to inline their helpers.
template <Operation operation>
__attribute__((noinline, cold)) inline double RoundedOutOfLine(double a, double b,
                                                               unsigned int direction) {
  double r = 0;
  NUXEXP_INTERNAL_IN_DIRECTION(NUXEXP_INTERNAL_SCALAR_OPERATION, direction)
  return r;
}

template <Operation operation>
NUXEXP_INTERNAL_ALWAYS_INLINE double Down(double a, double b) {
  double r;
  NUXEXP_INTERNAL_SCALAR_OPERATION(NUXEXP_INTERNAL_DOWNWARD)
  return r;
}

template <Operation operation>
NUXEXP_INTERNAL_ALWAYS_INLINE double Rounded(double a, double b, unsigned int direction) {
  if (__builtin_expect(direction != 1, 0)) return RoundedOutOfLine<operation>(a, b, direction);
  return Down<operation>(a, b);
}

inline double RoundedSqrt(double a, unsigned int direction) {
  double r = 0;
  NUXEXP_INTERNAL_IN_DIRECTION(NUXEXP_INTERNAL_ROUND_ROOT, direction)
  return r;
}

#if defined(__x86_64__)
// Both lanes of a pair by one instruction. Embedded rounding exists only
// for the full 512-bit width, so the pair is the low quarter of a zmm
// register (%g names the zmm register of an xmm operand): its other six
// lanes hold whatever the register held, are computed with every exception
// suppressed, and are never read. The result is typed as a zmm value, so
// that the compiler knows that a zmm register was written and clears the
// upper state (vzeroupper) before it returns to code that may use legacy
// SSE instructions. Its alignment is a pair's: a 64-byte one would make GCC
// realign the stack of every function that inlines an operator.
#define NUXEXP_INTERNAL_STATIC_PAIRS 1

using WidePair = double __attribute__((vector_size(64), aligned(16)));

#define NUXEXP_INTERNAL_ROUND_PAIR(instruction, rounding) \
  __asm__("v" instruction "pd %{" rounding "-sae%}, %g2, %g1, %0" : "=v"(r) : "v"(a), "v"(b))
#define NUXEXP_INTERNAL_PAIR_OPERATION(rounding) \
  NUXEXP_INTERNAL_ROUND_OPERATION(NUXEXP_INTERNAL_ROUND_PAIR, rounding)

// Only downward: a pair is rounded in no other direction (see
// NUXExpModeFreeArithmetic.h).
template <Operation operation>
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair Down(BoundPair a, BoundPair b) {
  WidePair r;
  NUXEXP_INTERNAL_PAIR_OPERATION(NUXEXP_INTERNAL_DOWNWARD)
  return __builtin_shufflevector(r, r, 0, 1);
}

#undef NUXEXP_INTERNAL_PAIR_OPERATION
#undef NUXEXP_INTERNAL_ROUND_PAIR
#endif

#undef NUXEXP_INTERNAL_SCALAR_OPERATION
#undef NUXEXP_INTERNAL_IN_DIRECTION
#undef NUXEXP_INTERNAL_ROUND_OPERATION
#undef NUXEXP_INTERNAL_ROUND_SCALAR
#undef NUXEXP_INTERNAL_ROUND_ROOT
#undef NUXEXP_INTERNAL_TO_NEAREST
#undef NUXEXP_INTERNAL_DOWNWARD
#undef NUXEXP_INTERNAL_UPWARD
#undef NUXEXP_INTERNAL_TOWARD_ZERO

}  // namespace NUXExpStaticRounding

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_STATIC_ROUNDING

#endif  // NUXEXP_INTERNAL_STATIC_ROUNDING_H_
