// Internal: the mode-free back end. Where the hardware cannot round toward
// minus infinity (WebAssembly rounds every operation to nearest, and no
// instruction changes that), or where the build asks for it
// (NUXEXP_SOFT_ROUNDING), the rounding field is the library's own, one per
// thread, and every rounded primitive computes the correctly rounded result
// of the direction in that field from round-to-nearest arithmetic and the
// exact error of it (an error-free transformation):
//
//   direction        result of an operation whose nearest result is n and
//                    whose exact value is n + e
//   to nearest       n
//   toward -inf      e < 0 ? the next double below n : n
//   toward +inf      -(toward -inf of the operation with one operand negated)
//   toward zero      n = 0 ? n : n > 0 ? toward -inf : toward +inf
//
// The exact error's sign is all that is needed. It comes from Fast2Sum for
// a sum (TwoSum for both lanes of a pair), from the product's exact error
// for a product, from the remainder for a quotient and from the residue of
// the square for a root (by one fused multiply-add each where the hardware
// has one, else by Dekker's product), each computed as it stands where
// nothing can overflow or underflow (always, for a sum), and otherwise on
// operands scaled into [1, 2) and compared with the nearest result scaled
// the same way. The special values follow IEEE 754 for the direction: an
// overflow rounded down gives DBL_MAX (not +inf) from finite operands,
// x - x gives -0, a tiny negative product gives -(smallest subnormal),
// infinities and NaN pass through as the nearest result has them.
//
// The hardware must round to nearest, as WebAssembly always does: every
// transformation here is exact only then. Where the back end is asked for
// on hardware that has a mode (x86-64, to judge it against that hardware),
// code that changes the hardware's mode breaks it, unless the instructions
// name their rounding (NUXExpStaticRounding.h), which replace them all.
//
// Included by NUXExpFpBarrier.h, below the rounded primitives that it
// replaces; it uses that header's register barrier on every intermediate
// value, so that the caller's -ffast-math can neither regroup Fast2Sum nor
// fuse Dekker's split.
#ifndef NUXEXP_INTERNAL_MODE_FREE_ARITHMETIC_H_
#define NUXEXP_INTERNAL_MODE_FREE_ARITHMETIC_H_

#if defined(NUXEXP_SOFT_ROUNDING)

#include <cstdint>

#include "NUXExpStaticRounding.h"

#if defined(NUXEXP_HEADER_ONLY)
// The mode-free back end's field, one per thread (see
// ThreadRoundingDirection below).
namespace NUXExpModeFreeField {
__attribute__((visibility("default"))) inline unsigned int& ThreadRoundingDirection() {
  static thread_local unsigned int direction = 0;
  return direction;
}
}  // namespace NUXExpModeFreeField
#endif

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

// The thread's rounding direction, in the encoding of the abstract field
// shifted down by 8 (0 nearest, 1 down, 2 up, 3 toward zero). Header-only,
// each process has one per thread; in the compiled form it lives in the
// library, and code inlined into a client reaches it through the library's
// one export that the mode-free build adds.
//
// Header-only, every shared library of a program that includes this header
// holds a copy of the accessor and of its static, and the dynamic linker
// makes the copies one only if they are exported: built with
// -fvisibility=hidden, each library would have a field of its own, and a
// guard made in one would not see a switch made in the other. The accessor
// has default visibility whatever the caller's flags, and so has its static,
// which takes the function's (g++ ignores the attribute on a local static).
// That holds with -fvisibility-inlines-hidden, -fno-semantic-interposition
// and -Bsymbolic-functions too. g++ makes the static a unique symbol, which
// the dynamic linker unifies even across libraries loaded with dlopen's
// RTLD_LOCAL or linked with -Bsymbolic; clang makes it an ordinary weak one,
// which neither of those two unifies: such libraries should use the
// compiled form, whose field lives in the shared library alone. The
// accessor is defined outside the namespaces of the forms and instruction
// sets (NUXExpExport.h), so that translation units compiled for different
// instruction sets, or for the static-rounding instructions, share it too:
// it holds no floating-point instruction, and either copy will do.
#if defined(NUXEXP_HEADER_ONLY)
using NUXExpModeFreeField::ThreadRoundingDirection;
#else
NUXEXP_API unsigned int* NUXExpModeFreeRoundingDirection() __attribute__((const));
inline unsigned int& ThreadRoundingDirection() { return *NUXExpModeFreeRoundingDirection(); }
#endif

namespace NUXExpModeFree {

// The common path of every operation, inlined into the operators: a call
// per bound would cost more than the arithmetic.
#define NUXEXP_MODE_FREE_INLINE NUXEXP_INTERNAL_ALWAYS_INLINE

enum Direction : unsigned int { kToNearest = 0, kDownward = 1, kUpward = 2, kTowardZero = 3 };

// Dekker's split and product, the fused multiply-add and the barrier on
// every intermediate value: shared with the exact stage's expansions.
using namespace NUXExpErrorFree;

constexpr std::uint64_t kMaxFiniteBits = 0x7FEFFFFFFFFFFFFFu;

inline bool IsFiniteBits(std::uint64_t bits) { return (bits & kMagnitudeBits) < kInfinityBits; }
inline bool IsZeroBits(std::uint64_t bits) { return (bits & kMagnitudeBits) == 0; }

// The bits of the next double below a finite nonzero value: one unit less
// in magnitude above zero, one more below it (-DBL_MAX gives -inf, the
// smallest subnormal +0). The sign bit picks the step, +1 or -1, without a
// branch; on a double's bits, or lane by lane on a pair's.
template <typename Bits>
NUXEXP_MODE_FREE_INLINE Bits BitsBelow(Bits bits) {
  return bits + (((bits >> 63) << 1) - 1);
}

NUXEXP_MODE_FREE_INLINE double NextBelow(double n) { return DoubleOf(BitsBelow(BitsOf(n))); }

// Flips a sign as a bit operation (exact, and out of reach of
// -fno-signed-zeros).
inline double Negated(double value) { return DoubleOf(BitsOf(value) ^ kSignBit); }

// A finite nonzero |x| as m * 2^exponent with m in [1, 2): both exact.
struct Scaled {
  double m;
  int exponent;
};

inline Scaled ScaledOf(double x) {
  std::uint64_t bits = BitsOf(x) & kMagnitudeBits;
  int bias = 0;
  if (bits < 0x0010000000000000u) {  // subnormal: normalise it first
    bits = BitsOf(DoubleOf(bits) * 0x1p54);
    bias = 54;
  }
  const int field = static_cast<int>(bits >> 52);
  return {DoubleOf((bits & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u), field - 1023 - bias};
}

// |x| * 2^-exponent for a finite nonzero x whose result lies in [2^-2, 2^3]:
// exact, by steps of the exponent that stay within the normal range.
inline double Unscaled(double x, int exponent) {
  double magnitude = DoubleOf(BitsOf(x) & kMagnitudeBits);
  while (exponent > 1000) {
    magnitude = Hidden(magnitude * 0x1p-1000);
    exponent -= 1000;
  }
  while (exponent < -1000) {
    magnitude = Hidden(magnitude * 0x1p1000);
    exponent += 1000;
  }
  return Hidden(magnitude * DoubleOf(static_cast<std::uint64_t>(1023 - exponent) << 52));
}

// c - a * b with its exact sign, where c lies within a factor of 2 of
// a * b (so that c - nearest(a * b) is exact, by Sterbenz) and a * b's
// error is exact as above: the remainder of a quotient, the residue of a
// root. Fused, one rounding, which keeps the sign; else the difference
// less the product's error.
NUXEXP_MODE_FREE_INLINE double Residue(double c, double a, double b) {
#if defined(NUXEXP_INTERNAL_FUSED_MULTIPLY_ADD)
  return Hidden(FusedMultiplyAdd(Negated(a), b, c));
#else
  const double p = Hidden(a * b);
  return Hidden(Hidden(c - p) - ProductError(a, b, p));
#endif
}

// -1, 0 or 1: the sign of exact - n, where exact = m * 2^exponent is
// represented by its nearest value mn at scale 1 with the sign `error` of
// its remaining error, and n is the nearest result at full scale. At full
// scale n may be subnormal, with fewer bits than mn; scaled back, it is
// mn rounded to a coarser grid, and their difference (exact, by Sterbenz)
// is a multiple of mn's unit that outweighs the half unit of error.
inline int SignOf(double value) {
  const std::uint64_t bits = BitsOf(value);
  if (IsZeroBits(bits)) return 0;
  return (bits & kSignBit) != 0 ? -1 : 1;
}

inline int SignOfError(double n, double mn, int exponent, int error) {
  const int sign = SignOf(Hidden(Hidden(mn) - Hidden(Unscaled(n, exponent))));
  return sign != 0 ? sign : error;
}

// ---- Rounded toward minus infinity ----------------------------------------

// Finite operands whose nearest result overflowed: DBL_MAX above, -inf
// below.
inline double OverflowedDown(double n) {
  return (BitsOf(n) & kSignBit) != 0 ? n : DoubleOf(kMaxFiniteBits);
}

// Nonzero operands whose nearest product or quotient underflowed to zero: a
// negative one rounds down to -(smallest subnormal), a positive one to +0.
inline double UnderflowedDown(double n) {
  return (BitsOf(n) & kSignBit) != 0 ? DoubleOf(kSignBit | 1) : n;
}

// n, or the next double below it where the exact value lies below n: where
// `error`, the exact value less n, is negative.
inline double DownGivenError(double n, double error) {
  return SignOf(error) < 0 ? NextBelow(n) : n;
}

// The same from `magnitudeError`, the sign of |n| - |exact|: a negative n
// is below the exact value exactly when its magnitude is above.
inline double DownGivenMagnitudeError(double n, int magnitudeError) {
  const bool negative = (BitsOf(n) & kSignBit) != 0;
  const bool nAboveExact = negative ? magnitudeError < 0 : magnitudeError > 0;
  return nAboveExact ? NextBelow(n) : n;
}

NUXEXP_MODE_FREE_INLINE double AddDown(double a, double b) {
  const double n = Hidden(a + b);
  const std::uint64_t nBits = BitsOf(n);
  if (!IsFiniteBits(nBits)) {
    const bool finiteOperands = IsFiniteBits(BitsOf(a)) && IsFiniteBits(BitsOf(b));
    return finiteOperands ? OverflowedDown(n) : n;
  }
  if (IsZeroBits(nBits)) {
    // An exact zero: +0 only from +0 + +0; x + (-x) and every other mix
    // give -0 in this direction.
    return DoubleOf((BitsOf(a) | BitsOf(b)) & kSignBit);
  }
  // Fast2Sum, the larger magnitude first: the error n - (a + b) exactly.
  const bool aLarger = (BitsOf(a) & kMagnitudeBits) >= (BitsOf(b) & kMagnitudeBits);
  const double large = aLarger ? a : b, small = aLarger ? b : a;
  return DownGivenError(n, Hidden(small - Hidden(n - large)));
}

// |x| in [2^-485, 2^485) (see AnyOutsideModerate): Dekker's product of two
// such values is exact as it stands, since nothing overflows and the error,
// a multiple of 2^(-485 - 52) squared, is above the subnormal range.
inline bool IsModerate(std::uint64_t bits) {
  return ((bits & kMagnitudeBits) >> 52) - (1023 - kModerateExponent) < 2 * kModerateExponent;
}

NUXEXP_MODE_FREE_INLINE double MultiplyDown(double a, double b) {
  const double n = Hidden(a * b);
  const std::uint64_t nBits = BitsOf(n), aBits = BitsOf(a), bBits = BitsOf(b);
  if (__builtin_expect(IsModerate(aBits) && IsModerate(bBits), 1)) {
    return DownGivenError(n, ProductError(a, b, n));
  }
  if (!IsFiniteBits(aBits) || !IsFiniteBits(bBits)) return n;
  if (!IsFiniteBits(nBits)) return OverflowedDown(n);
  if (IsZeroBits(aBits) || IsZeroBits(bBits)) return n;  // exact, sign by the signs
  if (IsZeroBits(nBits)) return UnderflowedDown(n);
  const Scaled x = ScaledOf(a), y = ScaledOf(b);
  const double mn = Hidden(x.m * y.m);
  return DownGivenMagnitudeError(
      n, -SignOfError(n, mn, x.exponent + y.exponent, SignOf(ProductError(x.m, y.m, mn))));
}

NUXEXP_MODE_FREE_INLINE double DivideDown(double a, double b) {
  const double n = Hidden(a / b);
  const std::uint64_t nBits = BitsOf(n), aBits = BitsOf(a), bBits = BitsOf(b);
  if (__builtin_expect(IsModerate(aBits) && IsModerate(bBits) && IsModerate(nBits), 1)) {
    // The exact remainder a - n * b, whose sign times b's is that of
    // a / b - n.
    const double remainder = Residue(a, n, b);
    const std::uint64_t rBits = BitsOf(remainder);
    const bool nAboveExact = !IsZeroBits(rBits) && ((rBits ^ bBits) & kSignBit) != 0;
    return nAboveExact ? NextBelow(n) : n;
  }
  if (!IsFiniteBits(aBits) || !IsFiniteBits(bBits) || IsZeroBits(aBits) || IsZeroBits(bBits)) {
    return n;  // exact: NaN, an infinity or a zero, with IEEE's sign
  }
  if (!IsFiniteBits(nBits)) return OverflowedDown(n);
  if (IsZeroBits(nBits)) return UnderflowedDown(n);
  const Scaled x = ScaledOf(a), y = ScaledOf(b);
  const double mn = Hidden(x.m / y.m);
  // The remainder x - mn * y, whose sign is that of the quotient's error
  // (y > 0).
  return DownGivenMagnitudeError(
      n, -SignOfError(n, mn, x.exponent - y.exponent, SignOf(Residue(x.m, mn, y.m))));
}

// DownGivenError lane by lane, without a branch: n, or the next double
// below n where the error is negative, as BitsBelow steps, added where the
// error is below zero (the comparison's mask of all ones; -0 is not below)
// and not elsewhere. For finite nonzero n and a finite error.
NUXEXP_MODE_FREE_INLINE BoundPair DownGivenErrors(BoundPair n, BoundPair error) {
  const BoundPairBits nBits = BitsOf(n);
  const BoundPairBits errorNegative = reinterpret_cast<BoundPairBits>(error < 0.0);
  const BoundPairBits step = BitsBelow(nBits) - nBits;
  return PairOf(nBits + (step & errorNegative));
}

// `rounded`, with the sign of a zero of the nearest sum n of a and b
// replaced by rounding down's (-0 unless both operands are +0; n is +0
// there but for -0 + -0): the sign bit of a | b, or-ed into a lane where n
// is zero and into no other. A zero of either sign compares equal to zero
// whatever the compiler assumes about zeros.
NUXEXP_MODE_FREE_INLINE BoundPair WithDownwardZeroSign(BoundPair rounded, BoundPair n, BoundPair a,
                                                       BoundPair b) {
  const BoundPairBits zeroSign = (BitsOf(a) | BitsOf(b)) & BoundPairBits{kSignBit, kSignBit};
  const BoundPairBits zeroLanes = reinterpret_cast<BoundPairBits>(n == 0.0);
  return PairOf(BitsOf(rounded) | (zeroSign & zeroLanes));
}

// AddDown in both lanes at once and without a branch, where every operand
// is below 2^1022 in magnitude; elsewhere it returns false, `sum`
// untouched. There the nearest sum n cannot overflow, and TwoSum gives its
// error, (a + b) - n, exactly, with no comparison of the magnitudes and no
// intermediate beyond 3 * 2^1022 < DBL_MAX (sums of subnormals are exact
// already). An exact zero is -0 unless both operands are +0.
NUXEXP_MODE_FREE_INLINE bool SumDown(BoundPair a, BoundPair b, BoundPair& sum) {
  // A magnitude m is below 2^1022 (bits 0x7FD0000000000000) exactly where
  // m + (2^63 - 0x7FD0000000000000) leaves the sign bit clear.
  constexpr std::uint64_t kOffset = kSignBit - 0x7FD0000000000000u;
  const BoundPairBits magnitude = BoundPairBits{kMagnitudeBits, kMagnitudeBits};
  const BoundPairBits offset = BoundPairBits{kOffset, kOffset};
  if (SignBitsOf(((BitsOf(a) & magnitude) + offset) | ((BitsOf(b) & magnitude) + offset)) != 0) {
    return false;
  }
  HideFromOptimizer(a, b);
  const BoundPair n = Hidden(a + b);
  const BoundPair bPart = Hidden(n - a);
  const BoundPair aPart = Hidden(n - bPart);
  const BoundPair error = Hidden(Hidden(a - aPart) + Hidden(b - bPart));
  sum = WithDownwardZeroSign(DownGivenErrors(n, error), n, a, b);
  return true;
}

// a - b lane by lane, for its sign, its zeros and its finiteness only: the
// nearest difference with the downward zero's sign. A difference is zero
// only where it is exact, and otherwise has the exact value's sign in every
// direction; rounded to nearest, it overflows to -inf only where rounded
// down it does too. Cheaper than the difference rounded down by the error
// of TwoSum; the zero's sign keeps a point interval, whose bounds differ by
// -0 rounded down and by +0 to nearest, with the operands that the sign
// calls ordered.
NUXEXP_MODE_FREE_INLINE BoundPair DifferenceSignsDown(BoundPair a, BoundPair b) {
  HideFromOptimizer(a, b);
  const BoundPair n = Hidden(a - b);
  return WithDownwardZeroSign(n, n, a, NegateBoth(b));
}

// Lane by lane, the one of c and d whose product with v is the lesser, for
// v, c and d with no zero and no NaN: rounding down is monotone, so
// down(v * c) <= down(v * d) where v * c <= v * d, that is where c <= d and
// v > 0 or where c >= d and v < 0.
//
//   v      c < d   lesser product
//   > 0    yes     v * c
//   > 0    no      v * d
//   < 0    yes     v * d
//   < 0    no      v * c
NUXEXP_MODE_FREE_INLINE BoundPair LesserFactor(BoundPair v, BoundPair c, BoundPair d) {
  const BoundPairBits vNegative = BoundPairBits{0, 0} - (BitsOf(v) >> 63);
  const BoundPairBits cLess = reinterpret_cast<BoundPairBits>(c < d);
  return SelectLanes(c, d, vNegative ^ cLess ^ ~BoundPairBits{0, 0});
}

// The least of the four corner products a * c, a * d, b * c and b * d of
// each lane, of the corner operands of x and y (FormCornerOperands), rounded
// down, bit for bit what rounding each corner with MultiplyDown and
// taking MinimumOfLanes gives: of a's two products only the lesser is
// rounded, and of b's likewise (LesserFactor), the corners of both lanes
// together, with none of MultiplyDown's tests for the rare cases. Downward,
// as every pair (see Down), and only for moderate bounds, whose products
// are exact by Dekker and never overflow, underflow or vanish, and which
// hold no zero whose sign would matter to a tie; b holds a's magnitudes and
// d c's, so x and y are all there is to test. Elsewhere it returns false,
// `least` untouched, and the corners are rounded one by one.
NUXEXP_MODE_FREE_INLINE bool LeastProductDown(BoundPair x, BoundPair y, BoundPair& least) {
  if (AnyOutsideModerate(x, y)) return false;
  BoundPair a, b, c, d;
  FormCornerOperands(x, y, a, b, c, d);
  HideFromOptimizer(a, b, c, d);
  BoundPair ya = LesserFactor(a, c, d), yb = LesserFactor(b, c, d);
  HideFromOptimizer(ya, yb);
  BoundPair pa = a * ya, pb = b * yb;
  HideFromOptimizer(pa, pb);
  const BoundPair downA = DownGivenErrors(pa, ProductError(a, ya, pa));
  const BoundPair downB = DownGivenErrors(pb, ProductError(b, yb, pb));
  least = MinimumOfLanes(downA, downB);
  return true;
}

// The sign of a - n^2 for n = nearest(sqrt(a)), a positive and finite:
// 1 where n is below the exact root, -1 above it, 0 when exact.
inline int SignOfRootResidue(double a) {
  // a = m * 2^(2k) with m in [1, 4): the root of m scaled by 2^k is n (a
  // root is never subnormal, so both round alike).
  Scaled x = ScaledOf(a);
  if ((x.exponent & 1) != 0) {
    x.m = Hidden(x.m * 2);
    x.exponent -= 1;
  }
  const double root = Hidden(__builtin_sqrt(Hidden(x.m)));
  return SignOf(Residue(x.m, root, root));
}

// The root rounded toward minus infinity, or toward plus infinity when
// `upward`: NaN, infinities, zeros and negative operands are exact cases.
inline double SqrtRounded(double a, bool upward) {
  const double n = Hidden(__builtin_sqrt(a));
  const std::uint64_t aBits = BitsOf(a);
  if (!IsFiniteBits(aBits) || IsZeroBits(aBits) || (aBits & kSignBit) != 0) return n;
  const int residue = SignOfRootResidue(a);
  if (upward) return residue > 0 ? NextAbove(n) : n;
  return residue < 0 ? NextBelow(n) : n;
}

// ---- In the thread's direction ----------------------------------------------

template <Operation operation>
double Nearest(double a, double b) {
  return Hidden(Plainly<operation>(a, b));
}

// a - b is a + (-b), as IEEE defines it, zeros' signs included. Where the
// instructions round, one of them.
template <Operation operation>
NUXEXP_MODE_FREE_INLINE double Down(double a, double b) {
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
  return NUXExpStaticRounding::Down<operation>(a, b);
#else
  switch (operation) {
    case Operation::kAdd:
      return AddDown(a, b);
    case Operation::kSubtract:
      return AddDown(a, Negated(b));
    case Operation::kMultiply:
      return MultiplyDown(a, b);
    case Operation::kDivide:
      return DivideDown(a, b);
  }
  return 0;
#endif
}

// Upward is downward with the result's sign flipped and one operand's (both
// of a sum's): up(a + b) = -down((-a) + (-b)), up(a * b) = -down((-a) * b).
// Toward zero is downward above zero and upward below it; a zero result is
// the nearest one, whose sign every direction but downward shares.
template <Operation operation>
NUXEXP_MODE_FREE_INLINE double Rounded(double a, double b) {
  const unsigned int direction = ThreadRoundingDirection();
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
  return NUXExpStaticRounding::Rounded<operation>(a, b, direction);
#else
  if (__builtin_expect(direction == kDownward, 1)) return Down<operation>(a, b);
  const double nearest = Nearest<operation>(a, b);
  if (direction == kToNearest) return nearest;
  const bool sumOrDifference = operation == Operation::kAdd || operation == Operation::kSubtract;
  const double up = Negated(Down<operation>(Negated(a), sumOrDifference ? Negated(b) : b));
  if (direction == kUpward) return up;
  if (IsZeroBits(BitsOf(nearest))) return nearest;
  return (BitsOf(nearest) & kSignBit) != 0 ? up : Down<operation>(a, b);
#endif
}

template <Operation operation>
NUXEXP_MODE_FREE_INLINE BoundPair DownLaneByLane(BoundPair a, BoundPair b) {
  return BoundPair{Down<operation>(a[0], b[0]), Down<operation>(a[1], b[1])};
}

template <Operation operation>
__attribute__((noinline, cold)) inline BoundPair DownLaneByLaneOutOfLine(BoundPair a, BoundPair b) {
  return DownLaneByLane<operation>(a, b);
}

// A pair of bounds, [lower, -upper], is rounded only downward: the one
// direction in which its lanes mean anything, and the one that every
// operator switches to before it rounds a pair. So the field is not read:
// its test in every primitive would vanish only after the compiler has
// weighed what to inline, and the operators would weigh too much to be
// inlined into the caller's helpers. By one instruction where the target
// rounds pairs statically, and lane by lane where it rounds each lane so;
// by error-free transformations, a sum or difference in both lanes
// together where SumDown can (the rare rest out of line), and the others
// lane by lane.
template <Operation operation>
NUXEXP_MODE_FREE_INLINE BoundPair Down(BoundPair a, BoundPair b) {
#if defined(NUXEXP_INTERNAL_STATIC_PAIRS)
  return NUXExpStaticRounding::Down<operation>(a, b);
#else
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
  if constexpr (operation == Operation::kAdd || operation == Operation::kSubtract) {
    BoundPair sum;
    const BoundPair addend = operation == Operation::kSubtract ? NegateBoth(b) : b;
    if (__builtin_expect(SumDown(a, addend, sum), 1)) return sum;
    return DownLaneByLaneOutOfLine<operation>(a, b);
  }
#endif
  return DownLaneByLane<operation>(a, b);
#endif
}

// The root in the thread's direction: toward zero is downward, as roots
// are not negative.
inline double RoundedSqrt(double a) {
  const unsigned int direction = ThreadRoundingDirection();
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
  return NUXExpStaticRounding::RoundedSqrt(a, direction);
#else
  if (direction == kToNearest) return Hidden(__builtin_sqrt(a));
  return SqrtRounded(a, direction == kUpward);
#endif
}

}  // namespace NUXExpModeFree

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_SOFT_ROUNDING

#endif  // NUXEXP_INTERNAL_MODE_FREE_ARITHMETIC_H_
