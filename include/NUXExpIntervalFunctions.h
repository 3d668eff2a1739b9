/// @file
/// @brief Square and Sqrt of NUXExpInterval.
///
/// They round, and are compiled inline in your code in both forms of the
/// library (the shared library exports nothing more), under the same
/// barriers as the operators, so that your compiler's flags cannot bend
/// them. They need g++ or clang, as the header-only form does. Like the
/// compound operators, each makes rounding toward minus infinity the mode
/// in force (writing the control state only if another mode is in force)
/// and leaves it there; hold an NUXExpRounding guard.
///
///     Square(NUXExpInterval(-1, 2))   // [0, 4], where the product gives [-2, 4]
///     Sqrt(NUXExpInterval(2))         // [1.4142135623730949, 1.4142135623730951]
#ifndef NUXEXP_INTERVAL_FUNCTIONS_H_
#define NUXEXP_INTERVAL_FUNCTIONS_H_

#include <limits>

#include "NUXExpInternal/NUXExpControlWord.h"
#include "NUXExpInternal/NUXExpFpBarrier.h"
#include "NUXExpInterval.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpIntervalFunctionsDetail {

// [a, -b] * [a, b] = [down(a * a), -up(b * b)], a the bound nearer zero.
inline NUXExpPlatform::BoundPair SquaresOfOneSide(NUXExpPlatform::BoundPair ab) {
  using namespace NUXExpPlatform;
  return NegateLane1(MultiplyAtRunTime(NegateLane1(ab), ab));
}

// [up(xl * xl), up(xu * xu)].
inline NUXExpPlatform::BoundPair SquaresRoundedUp(NUXExpPlatform::BoundPair bounds) {
  using namespace NUXExpPlatform;
  return NegateBoth(MultiplyAtRunTime(NegateBoth(bounds), bounds));
}

// [down(sqrt(l)), up(sqrt(u))]. up(sqrt(u)) is s = down(sqrt(u)) when
// s * s = u exactly, else the next double above s; down(s * s) < u tells
// them apart, since s * s <= u. Below 2^-969 (2^-400 in the mode-free back
// end, see MayMeetFlushing) the square may meet a flush, or underflow and
// raise the flag for nothing: there both sides are scaled first, exactly,
// s by 2^500 and u by 2^1000 (which takes every subnormal into the normal
// range and 2^-400 to 2^600).
inline NUXExpPlatform::BoundPair RootBounds(double l, double u, bool scaled) {
  using namespace NUXExpPlatform;
  const double lower = SqrtAtRunTime(l);
  const double root = SqrtAtRunTime(u);
  const double s = scaled ? MultiplyAtRunTime(root, 0x1p500) : root;
  const double square = scaled ? MultiplyAtRunTime(u, 0x1p1000) : u;
  const bool inexact = IsBelow(MultiplyAtRunTime(s, s), square);
  return BoundPair{lower, inexact ? NextAbove(root) : root};
}

// The bounds of Square and Sqrt (below), rounded toward minus infinity,
// which is in force: the functions' own, and the filter's second pass's.
NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpPlatform::BoundPair SquareOf(
    double xl, double xu, NUXExpPlatform::Surroundings where) {
  using namespace NUXExpPlatform;
  if (IsAtLeastZero(xl) || IsAtMostZero(xu)) {
    const BoundPair ab = IsAtLeastZero(xl) ? BoundPair{xl, xu} : BoundPair{xu, xl};
    BoundPair bounds = SquaresOfOneSide(ab);
    if (__builtin_expect(MayMeetFlushing(where, ab, bounds), 0)) {
      bounds = KeepingSubnormals<SquaresOfOneSide>(ab);
    }
    return bounds;
  }
  const BoundPair bounds = BoundPair{xl, xu};
  BoundPair ups = SquaresRoundedUp(bounds);
  if (__builtin_expect(MayMeetFlushing(where, bounds, ups), 0)) {
    ups = KeepingSubnormals<SquaresRoundedUp>(bounds);
  }
  return BoundPair{0.0, NUXExpIntervalChoice::LargerOrNaN(ups[0], ups[1])};
}

NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpPlatform::BoundPair RootOf(double xl, double xu,
                                                               NUXExpPlatform::Surroundings where) {
  using namespace NUXExpPlatform;
  if (IsBelowZero(xu)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return BoundPair{nan, nan};
  }
  const double l = IsBelowZero(xl) ? 0.0 : xl;
  // Under the filter's guard nothing flushes, but a tiny square is scaled
  // all the same, so that it raises no underflow the operator does not.
  if (where == Surroundings::kGuarded) {
    return RootBounds(l, xu, AnyBelowFlushSafe(BoundPair{xu, xu}));
  }
  if (__builtin_expect(AnyBelowFlushSafe(BoundPair{l, xu}), 0)) {
    return KeepingSubnormals<RootBounds>(l, xu, AnyBelowFlushSafe(BoundPair{xu, xu}));
  }
  return RootBounds(l, xu, false);
}

}  // namespace NUXExpIntervalFunctionsDetail

/// The tightest enclosure of the squares: classified as the product
/// classifies (nonnegative if lower >= 0, else nonpositive if upper <= 0,
/// else straddling),
///
///     nonnegative   [down(xl * xl), up(xu * xu)]
///     nonpositive   [down(xu * xu), up(xl * xl)]
///     straddling    [+0, larger(up(xl * xl), up(xu * xu))]
/// with up(a * a) = -down((-a) * a), and larger(p, q) as the exact
/// functions take it (NUXExpInterval.h): p when p > q, else q, and NaN when
/// either is. Reversed, infinite and NaN bounds run through the same rows.
/// A NaN bound fails the tests of the first two rows, so it is never the one
/// squared into the lower bound: the lower bound stays a number, and the
/// upper bound, which depends on it, is NaN.
///
///     Square(NUXExpInterval(5, NaN))   // [25, NaN]
///     Square(NUXExpInterval(NaN, 5))   // [0, NaN]
inline NUXExpInterval Square(const NUXExpInterval& x) {
  using namespace NUXExpPlatform;
  MakeRoundingTowardMinusInfinity();
  double xl = x.LowerBound(), xu = x.UpperBound();
  HideFromOptimizer(xl, xu);
  const BoundPair bounds = NUXExpIntervalFunctionsDetail::SquareOf(xl, xu, Surroundings::kAnywhere);
  return NUXExpInterval(bounds[0], bounds[1]);
}

/// The tightest enclosure of the square roots of the part of x at or above
/// zero:
///
///     upper < 0         [NaN, NaN]
///     otherwise         [down(sqrt(l)), up(sqrt(xu))], l = +0 if lower < 0,
///                       else lower
/// Both comparisons are ordered: a NaN bound fails them, and its root is
/// NaN. Each bound of the result is the root of one bound of x (or +0), so a
/// NaN bound gives NaN where it is used and nowhere else.
inline NUXExpInterval Sqrt(const NUXExpInterval& x) {
  using namespace NUXExpPlatform;
  MakeRoundingTowardMinusInfinity();
  double xl = x.LowerBound(), xu = x.UpperBound();
  HideFromOptimizer(xl, xu);
  const BoundPair bounds = NUXExpIntervalFunctionsDetail::RootOf(xl, xu, Surroundings::kAnywhere);
  return NUXExpInterval(bounds[0], bounds[1]);
}

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERVAL_FUNCTIONS_H_
