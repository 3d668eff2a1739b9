// Internal: keeps the compiler from evaluating rounding-sensitive double
// arithmetic anywhere but at run time, exactly where it is written, and
// from bending the comparisons that classify bounds. In header-only mode
// this code is compiled with the caller's flags, whatever they are, so
// every hazard an optimiser can bring is named here beside its defence.
#ifndef NUXEXP_INTERNAL_FP_BARRIER_H_
#define NUXEXP_INTERNAL_FP_BARRIER_H_

#include <cfloat>
#include <cstdint>

#include "NUXExpBitComparisons.h"
#include "NUXExpRegisterClasses.h"

// With excess precision (x87 arithmetic) a "double" result would be rounded
// twice, first to the register's width and then to double, and the directed
// bounds would no longer be the tightest or even correct.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error \
    "NUXExpIntervalArithmetic needs double arithmetic without excess precision (FLT_EVAL_METHOD == 0)"
#endif

// Both bounds of an interval travel in one vector register, so that one
// instruction rounds both; that needs the vector extensions of GCC and
// Clang (clang-cl included). Only the library itself and header-only
// callers compile this; clients of the shared library never include it.
#if !defined(__GNUC__) && !defined(__clang__)
#error "NUXExpIntervalArithmetic's arithmetic needs GCC or Clang (vector extensions)"
#endif

NUXEXP_BEGIN_NAMESPACE

// The rounded primitives and their barriers, inlined wherever they are
// used: a call would put the bounds through memory, and in a large
// translation unit the compiler stops inlining on its own long before the
// operators are done.
#define NUXEXP_INTERNAL_ALWAYS_INLINE inline __attribute__((always_inline))

// The constant tables that the rounded code indexes at run time: one object
// per shared object or program, never exported. An inline variable of
// default visibility is emitted by g++ as a GNU unique symbol, and the
// dynamic linker then keeps a shared object that holds one loaded until the
// process ends, whatever dlclose says. Internal linkage would avoid that,
// but then every inline function that indexes a table would name another
// object in each translation unit, which the one-definition rule forbids.
// Hidden visibility keeps one definition and no export. Windows' DLLs
// export nothing unasked, and its compilers know no such attribute.
#if defined(_WIN32) || defined(__CYGWIN__)
#define NUXEXP_INTERNAL_TABLE inline constexpr
#else
#define NUXEXP_INTERNAL_TABLE __attribute__((visibility("hidden"))) inline constexpr
#endif

namespace NUXExpPlatform {

// Two doubles in one register: lane 0 and lane 1. Operators act lane by
// lane; bitwise operators need the bit view.
using BoundPair = double __attribute__((vector_size(16)));
using BoundPairBits = std::uint64_t __attribute__((vector_size(16)));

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
//  - algebraic rewriting, -fassociative-math among it: -((-a) - b) is folded
//    to a + b, and -((-a) * b) to a * b, which computes the upper bound in
//    the wrong direction, and (a + b) + c is regrouped; the barrier on the
//    negated operand keeps the negation apart, and no chain of operations is
//    visible through the barrier on a result;
//  - -freciprocal-math: a / b becomes a * (1 / b), with a second rounding,
//    where the compiler sees several divisions by one value; every division
//    gets a divisor of its own from a barrier, never shared;
//  - contraction and merging (-ffp-contract=fast, FMA under -march=native):
//    a product cannot be fused into a later addition, nor shared between two
//    computations, through a barrier.
// The library's own flags (-frounding-math, -ffp-contract=off) stay as a
// second line where it is compiled, but they do not hold under inlining and
// LTO on their own, and header-only callers do not have them at all.
//
// The asm keeps the value in a floating-point register of the target
// (NUXExpRegisterClasses.h). Without a register class, a double makes a
// volatile round trip through memory, at the price of a store and a load,
// and a pair is hidden lane by lane. With -msimd128 (WebAssembly's
// vectors), clang 14 drops a load of a pair's volatile round trip, and a
// sum came out with a sign-flipped lower bound. Clang 19 keeps every
// barrier there; a pair is hidden lane by lane, as clang 19 cannot give an
// asm statement a vector operand (it crashes on "+r" for a v128). Earlier
// compilers are refused.
#if defined(__wasm_simd128__) && (!defined(__clang__) || __clang_major__ < 19)
#error \
    "NUXExpIntervalArithmetic's optimisation barriers are not proven under -msimd128 before clang 19: build for WebAssembly without it, or with clang 19 or later"
#endif

// HideFromOptimizer(double&), the barrier on one double, is defined in
// NUXExpRegisterClasses.h: the public header hides an integer's conversion
// with it too, in every client.

inline void HideFromOptimizer(BoundPair& pair) {
#if defined(NUXEXP_INTERNAL_PAIR_REGISTER)
  __asm__ volatile("" : NUXEXP_INTERNAL_PAIR_REGISTER(pair));
#else
  double lane0 = pair[0], lane1 = pair[1];
  HideFromOptimizer(lane0);
  HideFromOptimizer(lane1);
  pair = BoundPair{lane0, lane1};
#endif
}

// Several values hidden by one statement. The inliner counts every asm
// statement as an instruction of its own, and the operators are inlined
// into the caller's small helpers: with one statement per value, a helper
// such as a 2 x 2 determinant grows past what the caller's compiler
// inlines, and its intervals go through memory.
inline void HideFromOptimizer(double& a, double& b) {
#if defined(NUXEXP_INTERNAL_DOUBLE_REGISTER)
  __asm__ volatile("" : NUXEXP_INTERNAL_DOUBLE_REGISTER(a), NUXEXP_INTERNAL_DOUBLE_REGISTER(b));
#else
  HideFromOptimizer(a);
  HideFromOptimizer(b);
#endif
}

inline void HideFromOptimizer(double& a, double& b, double& c, double& d) {
#if defined(NUXEXP_INTERNAL_DOUBLE_REGISTER)
  __asm__ volatile(""
                   : NUXEXP_INTERNAL_DOUBLE_REGISTER(a), NUXEXP_INTERNAL_DOUBLE_REGISTER(b),
                     NUXEXP_INTERNAL_DOUBLE_REGISTER(c), NUXEXP_INTERNAL_DOUBLE_REGISTER(d));
#else
  HideFromOptimizer(a, b);
  HideFromOptimizer(c, d);
#endif
}

inline void HideFromOptimizer(BoundPair& a, BoundPair& b) {
#if defined(NUXEXP_INTERNAL_PAIR_REGISTER)
  __asm__ volatile("" : NUXEXP_INTERNAL_PAIR_REGISTER(a), NUXEXP_INTERNAL_PAIR_REGISTER(b));
#else
  HideFromOptimizer(a);
  HideFromOptimizer(b);
#endif
}

inline void HideFromOptimizer(BoundPair& a, BoundPair& b, BoundPair& c, BoundPair& d) {
#if defined(NUXEXP_INTERNAL_PAIR_REGISTER)
  __asm__ volatile(""
                   : NUXEXP_INTERNAL_PAIR_REGISTER(a), NUXEXP_INTERNAL_PAIR_REGISTER(b),
                     NUXEXP_INTERNAL_PAIR_REGISTER(c), NUXEXP_INTERNAL_PAIR_REGISTER(d));
#else
  HideFromOptimizer(a, b);
  HideFromOptimizer(c, d);
#endif
}

// The four operations, as IEEE defines them in the mode in force, on single
// doubles or lane by lane on pairs. Written plainly: the callers put the
// barriers around them.
enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

template <Operation operation, typename Value>
Value Plainly(Value a, Value b) {
  switch (operation) {
    case Operation::kAdd:
      return a + b;
    case Operation::kSubtract:
      return a - b;
    case Operation::kMultiply:
      return a * b;
    case Operation::kDivide:
      return a / b;
  }
  return a;
}

// The bit view of a pair and back: the same 128 bits.
inline BoundPairBits BitsOf(BoundPair pair) { return reinterpret_cast<BoundPairBits>(pair); }
inline BoundPair PairOf(BoundPairBits bits) { return reinterpret_cast<BoundPair>(bits); }

// All ones in each lane that holds a zero of either sign, from the bits.
inline BoundPairBits ZeroLanes(BoundPair pair) {
  return reinterpret_cast<BoundPairBits>((BitsOf(pair) << 1) == BoundPairBits{0, 0});
}

// The sign of lane 1 changed, as a bit operation: exact, and out of reach of
// -fno-signed-zeros, which may rewrite a floating-point negation.
inline BoundPair NegateLane1(BoundPair pair) {
  return PairOf(BitsOf(pair) ^ BoundPairBits{0, kSignBit});
}

// Both signs changed, likewise.
inline BoundPair NegateBoth(BoundPair pair) {
  return PairOf(BitsOf(pair) ^ BoundPairBits{kSignBit, kSignBit});
}

// Each zero lane of `pair` (either zero) made -0.0 when `negative`, else
// +0.0. -fno-signed-zeros lets the compiler treat +0.0 and -0.0 as one
// value, so that "bound == 0 ? +0.0 : bound" may fold to "bound", and a
// division by the -0.0 of [-0.0, 4] reverses the quotient. Chosen by bit
// operations, the zero is out of its reach.
inline BoundPair WithZerosOf(BoundPair pair, bool negative) {
  const BoundPairBits bits = BitsOf(pair);
  const BoundPairBits zeroLanes = ZeroLanes(pair);
  const std::uint64_t zero = negative ? kSignBit : 0;
  return PairOf((bits & ~zeroLanes) | (BoundPairBits{zero, zero} & zeroLanes));
}

// Lane by lane, `swapped` where `lanes` is all ones, else `pair`.
inline BoundPair SelectLanes(BoundPair pair, BoundPair swapped, BoundPairBits lanes) {
  return PairOf((BitsOf(pair) & ~lanes) | (BitsOf(swapped) & lanes));
}

template <typename Pair>
Pair SwapLanes(Pair pair) {
  return __builtin_shufflevector(pair, pair, 1, 0);
}

// The operands whose lane-by-lane products are the four corner products of
// x = [xl, xu] and y = [yl, yu], each both ways (lane 1 negated):
//
//   a = [xl, -xu]   b = [xu, -xl]   c = [yl, yu]   d = [yu, yl]
//
// Into the caller's locals, not a struct's members: GCC kept such a struct
// in memory in the mode-free product, and orient3d took 2.4 times as long.
inline void FormCornerOperands(BoundPair x, BoundPair y, BoundPair& a, BoundPair& b, BoundPair& c,
                               BoundPair& d) {
  a = NegateLane1(x);
  b = NegateLane1(SwapLanes(x));
  c = y;
  d = SwapLanes(y);
}

// Lane by lane, a < b ? a : b: the minimum where neither is NaN. One
// instruction on SSE2, which a compiler that must keep NaN and signed zeros
// apart does not choose for the plain expression.
inline BoundPair MinimumOfLanes(BoundPair a, BoundPair b) {
#if defined(__SSE2__)
  return __builtin_ia32_minpd(a, b);
#else
  return SelectLanes(b, a, reinterpret_cast<BoundPairBits>(a < b));
#endif
}

// The sign bits of the two lanes: bit 0 from lane 0, bit 1 from lane 1.
inline int SignBitsOf(BoundPairBits bits) {
#if defined(__SSE2__)
  return __builtin_ia32_movmskpd(PairOf(bits));
#else
  return static_cast<int>(bits[0] >> 63) | static_cast<int>(bits[1] >> 63) << 1;
#endif
}

// The high words of four bounds as 32-bit integers, a's lanes then b's:
// sign, exponent and the top 20 bits of the fraction of each. A test of a
// magnitude's range needs no more, and takes one instruction for all four;
// being integer arithmetic, it raises no flag, reads a subnormal as what it
// is whatever the caller's denormals-are-zero, and cannot be assumed away
// by -ffinite-math-only.
using HighWords = std::int32_t __attribute__((vector_size(16)));
inline HighWords MagnitudeWordsOf(BoundPair a, BoundPair b) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const HighWords words = __builtin_shufflevector(reinterpret_cast<HighWords>(a),
                                                  reinterpret_cast<HighWords>(b), 1, 3, 5, 7);
#else
  const HighWords words = __builtin_shufflevector(reinterpret_cast<HighWords>(a),
                                                  reinterpret_cast<HighWords>(b), 0, 2, 4, 6);
#endif
  return words & 0x7FFFFFFF;
}

// The sign bits of the four words: bit i from word i.
inline int SignBitsOf(HighWords words) {
#if defined(__SSE2__)
  using Floats = float __attribute__((vector_size(16)));
  return __builtin_ia32_movmskps(reinterpret_cast<Floats>(words));
#else
  const auto bit = [&](int i) {
    return static_cast<int>(static_cast<std::uint32_t>(words[i]) >> 31) << i;
  };
  return bit(0) | bit(1) | bit(2) | bit(3);
#endif
}

// Whether any of the four words has its sign bit set.
inline bool AnySignBit(HighWords words) {
#if defined(__SSE2__)
  return SignBitsOf(words) != 0;
#else
  return ((words[0] | words[1]) | (words[2] | words[3])) < 0;
#endif
}

// A moderate magnitude is one in [2^-485, 2^485). Products and quotients
// of moderate operands neither overflow nor come near the subnormal range
// (they lie in [2^-970, 2^970]), and neither does the difference of two
// moderate values, a multiple of 2^(-485 - 52) below 2^486 in magnitude:
// the operators' fast paths take them, and no status flag but inexact
// rises there. Zeros, subnormals, infinities and NaN are not moderate.
inline constexpr int kModerateExponent = 485;

// Whether a bound of a or b is not moderate. With m a magnitude's high
// word, m is moderate exactly where m - least, as an unsigned word, is
// below the count of moderate words; 2^31 added to both sides makes that a
// comparison of signed words, the only kind SSE2 has:
//
//   m                       m - least + 2^31 (as signed)   moderate?
//   below 2^-485            0 ... 2^31 - 1                 no
//   moderate                -2^31 ... end - 1              yes, < end
//   2^485 and above         end and above                  no
//
// with end = -2^31 + count.
inline bool AnyOutsideModerate(BoundPair a, BoundPair b) {
  using Unsigned = std::uint32_t __attribute__((vector_size(16)));
  constexpr std::uint32_t kLeast = std::uint32_t{1023 - kModerateExponent} << 20;
  constexpr std::uint32_t kCount = std::uint32_t{2 * kModerateExponent} << 20;
  constexpr std::uint32_t kBias = 0x80000000u - kLeast;
  constexpr std::int32_t kEnd = static_cast<std::int32_t>(kCount) - 0x7FFFFFFF - 1;
  const Unsigned biased = reinterpret_cast<Unsigned>(MagnitudeWordsOf(a, b)) + kBias;
  return SignBitsOf(reinterpret_cast<HighWords>(reinterpret_cast<HighWords>(biased) < kEnd)) != 0xF;
}

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

// The error-free transformations, on the barriers above; and the mode-free
// back end's arithmetic, where the build selects it: it uses both, and the
// primitives below round through it.
#include "NUXExpErrorFreeTransformations.h"
#include "NUXExpModeFreeArithmetic.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

// The four operations at run time, rounded in the mode in force: by the
// hardware, or in the mode-free back end by the library's own rounding in
// the thread's field; a pair there always downward, the mode in which the
// operators round pairs (see NUXExpModeFree::Down).
template <Operation operation>
NUXEXP_INTERNAL_ALWAYS_INLINE double RoundedInMode(double a, double b) {
#if defined(NUXEXP_SOFT_ROUNDING)
  return NUXExpModeFree::Rounded<operation>(a, b);
#else
  return Plainly<operation>(a, b);
#endif
}

template <Operation operation>
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair RoundedInMode(BoundPair a, BoundPair b) {
#if defined(NUXEXP_SOFT_ROUNDING)
  return NUXExpModeFree::Down<operation>(a, b);
#else
  return Plainly<operation>(a, b);
#endif
}

template <Operation operation, typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value ComputeAtRunTime(Value a, Value b) {
  HideFromOptimizer(a, b);
  Value result = RoundedInMode<operation>(a, b);
  HideFromOptimizer(result);
  return result;
}
template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value AddAtRunTime(Value a, Value b) {
  return ComputeAtRunTime<Operation::kAdd>(a, b);
}
template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value SubtractAtRunTime(Value a, Value b) {
  return ComputeAtRunTime<Operation::kSubtract>(a, b);
}
template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value MultiplyAtRunTime(Value a, Value b) {
  return ComputeAtRunTime<Operation::kMultiply>(a, b);
}
template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value DivideAtRunTime(Value a, Value b) {
  return ComputeAtRunTime<Operation::kDivide>(a, b);
}

// a / 0 at run time by the plain division instruction in every back end:
// an infinity in every direction of rounding, with the division-by-zero
// flag raised, which the mode-free back end's own rounding need not raise
// (embedded rounding suppresses every flag).
inline double DivideByZeroAtRunTime(double a) {
  double zero = 0.0;
  HideFromOptimizer(a, zero);
  double quotient = Plainly<Operation::kDivide>(a, zero);
  HideFromOptimizer(quotient);
  return quotient;
}

// The square root at run time in the mode in force, correctly rounded in it
// as IEEE requires.
inline double SqrtAtRunTime(double a) {
  HideFromOptimizer(a);
#if defined(NUXEXP_SOFT_ROUNDING)
  double root = NUXExpModeFree::RoundedSqrt(a);
#else
  double root = __builtin_sqrt(a);
#endif
  HideFromOptimizer(root);
  return root;
}

// a - b at run time as one statement that the compiler cannot look into,
// for the question that every operator asks first (how the arithmetic
// rounds): written out, the two barriers and the subtraction count as
// three instructions more in every inlined operator. Elsewhere, the
// barriers around a plain subtraction.
inline double SubtractOpaquely(double a, double b) {
#if defined(__SSE2__) && !defined(NUXEXP_SOFT_ROUNDING)
  __asm__ volatile("subsd %1, %0" : "+x"(a) : "x"(b));
  return a;
#else
  return SubtractAtRunTime(a, b);
#endif
}

// The four products a * c, a * d, b * c and b * d, lane by lane, at run
// time: one barrier on the four operands and one on the four results. The
// barrier holds locals, not the members of the result: GCC keeps a struct
// whose members are outputs of an asm statement in memory, and stored all
// four products to the stack in every product, for no reader.
struct FourProducts {
  BoundPair ac, ad, bc, bd;
};

inline FourProducts MultiplyFourAtRunTime(BoundPair a, BoundPair b, BoundPair c, BoundPair d) {
  HideFromOptimizer(a, b, c, d);
  constexpr Operation kMultiply = Operation::kMultiply;
  BoundPair ac = RoundedInMode<kMultiply>(a, c), ad = RoundedInMode<kMultiply>(a, d);
  BoundPair bc = RoundedInMode<kMultiply>(b, c), bd = RoundedInMode<kMultiply>(b, d);
  HideFromOptimizer(ac, ad, bc, bd);
  return {ac, ad, bc, bd};
}

// The least of the four products a * c, a * d, b * c and b * d of the
// corner operands of x and y, lane by lane, each rounded in the mode in
// force and compared as MinimumOfLanes compares: min(min(ac, ad),
// min(bc, bd)).
inline BoundPair LeastOfFourRoundedProducts(BoundPair x, BoundPair y) {
  BoundPair a, b, c, d;
  FormCornerOperands(x, y, a, b, c, d);
  const FourProducts corners = MultiplyFourAtRunTime(a, b, c, d);
  return MinimumOfLanes(MinimumOfLanes(corners.ac, corners.ad),
                        MinimumOfLanes(corners.bc, corners.bd));
}

#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
// The same, out of line: in the mode-free back end the rare case, where
// rounding every corner by error-free transformations would crowd the
// caller's code.
__attribute__((noinline, cold)) inline BoundPair LeastOfFourRoundedProductsOutOfLine(BoundPair x,
                                                                                     BoundPair y) {
  return LeastOfFourRoundedProducts(x, y);
}
#endif

// The least of the four rounded products of the corner operands of x and
// y, as above. The error-free back end rounds the corners of both lanes
// together where the bounds allow (NUXExpModeFree::LeastProductDown), and
// corner by corner elsewhere; where the instructions round statically, as
// the hardware back end does.
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair LeastCornerProductAtRunTime(BoundPair x, BoundPair y) {
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
  BoundPair least;
  if (__builtin_expect(NUXExpModeFree::LeastProductDown(x, y, least), 1)) return least;
  return LeastOfFourRoundedProductsOutOfLine(x, y);
#else
  return LeastOfFourRoundedProducts(x, y);
#endif
}

// lower - upper, lane by lane, where only the sign of the result is read
// (whether an operand of moderate bounds is ordered): as SubtractAtRunTime
// rounds it, or in the mode-free back end as cheaply as that allows
// (NUXExpModeFree::DifferenceSignsDown).
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair SpansAtRunTime(BoundPair lowers, BoundPair uppers) {
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
  return NUXExpModeFree::DifferenceSignsDown(lowers, uppers);
#else
  return SubtractAtRunTime(lowers, uppers);
#endif
}

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_FP_BARRIER_H_
