// Internal: the bounds of the rounded operators, from pairs of bounds to a
// pair, rounded toward minus infinity, which the caller has put in force.
// The operators of NUXExpInterval compute with them (NUXExpIntervalImpl.h,
// compiled into the shared library or inline), and so does the filter's
// second pass in either form (NUXExpGuardedInterval.h): one set of bound
// formulas, selected by where they run (Surroundings), never copied.
#ifndef NUXEXP_INTERNAL_INTERVAL_BOUNDS_H_
#define NUXEXP_INTERNAL_INTERVAL_BOUNDS_H_

#include <cstring>

#include "../NUXExpInterval.h"
#include "NUXExpControlWord.h"
#include "NUXExpFpBarrier.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpIntervalDetail {

using NUXExpPlatform::BoundPair;
using NUXExpPlatform::BoundPairBits;

// All bounds are computed while rounding toward minus infinity, so down(e)
// is e itself, and an upper bound is the negation of a rounded-down
// expression in which one operand was negated first (negation is exact):
//   up(a + b) = -down((-a) - b)
//   up(a - b) = -down(b - a)
//   up(a * b) = -down((-a) * b)
//   up(a / b) = -down((-a) / b)
// The *AtRunTime helpers keep the compiler from undoing the negations.
//
// Sums, differences and most products compute both bounds with one
// instruction on a pair of lanes: lane 0 the lower bound, lane 1 the
// negated upper bound, which the end negates back. For a product:
//
//   lane   operands               result            stored
//   0      xl'        * yl'       down(xl' * yl')   lower
//   1      (-xu')     * yu'       down(-xu' * yu')  -that = up(xu' * yu')
//
// where xl', yl', xu', yu' are the bounds that the row of the sign table
// picks for each lane.

// The bounds of both operands, each interval as a pair. Loaded one double
// at a time, and hidden from the optimizer before they are paired: a
// compiler that sees the pairing merges the two loads into one, and a
// 16-byte load of an interval that was stored as two doubles (by its
// constructor, or as a parameter passed in two registers) waits until both
// stores reach the cache instead of taking their values from the store
// buffer, a dozen cycles or more.
struct OperandBounds {
  BoundPair x, y;
};

inline OperandBounds BoundsOf(const NUXExpInterval& x, const NUXExpInterval& y) {
  double xl = x.LowerBound(), xu = x.UpperBound(), yl = y.LowerBound(), yu = y.UpperBound();
  NUXExpPlatform::HideFromOptimizer(xl, xu, yl, yu);
  return {BoundPair{xl, xu}, BoundPair{yl, yu}};
}

// Both new bounds of an operator in one 16-byte store, whatever the
// compiler would make of two assignments. The caller's compiler may read
// the interval back with one 16-byte load: it copies intervals that way
// (the left operand of a binary operator, a value returned from the
// caller's own function). From one store of the same 16 bytes that load
// takes its value from the store buffer; from two 8-byte stores it waits
// until both reach the cache. Loads of one double each, as BoundsOf makes
// them, forward from either.
inline void StoreBounds(NUXExpInterval& x, BoundPair bounds) {
  static_assert(sizeof(NUXExpInterval) == sizeof(BoundPair), "an interval is its two bounds");
  std::memcpy(static_cast<void*>(&x), &bounds, sizeof bounds);
}

// Classification by ordered comparisons, in this order: nonnegative if
// lower >= 0 (so [-0.0, 3] is), else nonpositive if upper <= 0, else
// straddling. A NaN lower bound fails the first test. Computed without
// branches, as an index into the product table.
enum Side : int { kNonnegative = 0, kNonpositive = 1, kStraddling = 2 };

inline Side SideOf(double lower, double upper) {
  return static_cast<Side>(static_cast<int>(!NUXExpPlatform::IsAtLeastZero(lower)) *
                           (1 + static_cast<int>(!NUXExpPlatform::IsAtMostZero(upper))));
}

// Which bounds (0 lower, 1 upper) form the two products or quotients of a
// row of a sign table:
//   new lower = down(x[lowerX] op y[lowerY])
//   new upper = up(x[upperX] op y[upperY])
struct Corners {
  unsigned char lowerX, lowerY, upperX, upperY;
};

// The product's rows, indexed by 3 * side of x + side of y.
inline constexpr int kBothStraddling = 3 * kStraddling + kStraddling;
NUXEXP_INTERNAL_TABLE Corners kProductCorners[9] = {
    {0, 0, 1, 1},  // x nonnegative, y nonnegative
    {1, 0, 0, 1},  // x nonnegative, y nonpositive
    {1, 0, 1, 1},  // x nonnegative, y straddling
    {0, 1, 1, 0},  // x nonpositive, y nonnegative
    {1, 1, 0, 0},  // x nonpositive, y nonpositive
    {0, 1, 0, 0},  // x nonpositive, y straddling
    {0, 1, 1, 1},  // x straddling, y nonnegative
    {1, 0, 0, 0},  // x straddling, y nonpositive
    {0, 0, 0, 0},  // both straddling: four products, not this table
};

// The quotient's rows for a divisor on one side of zero, indexed by
// 3 * side of y + side of x. Each side has rows of its own: x and y
// mirrored through zero do not in general classify as the mirror of their
// sides (a reversed [1, -1] is nonnegative, and so is its mirror), so one
// side cannot be computed as the other.
NUXEXP_INTERNAL_TABLE Corners kQuotientCorners[6] = {
    {0, 1, 1, 0},  // y nonnegative, x nonnegative
    {0, 0, 1, 1},  // y nonnegative, x nonpositive
    {0, 0, 1, 0},  // y nonnegative, x straddling
    {1, 1, 0, 0},  // y nonpositive, x nonnegative
    {1, 0, 0, 1},  // y nonpositive, x nonpositive
    {1, 1, 0, 1},  // y nonpositive, x straddling
};

// Lane masks of the bounds that a product or quotient takes, so that the
// operands are picked in registers: a lane is all ones where it takes the bound from the
// other lane of its interval ([xl, xu] has xl in lane 0, so lane 0 swaps
// when it needs xu, lane 1 when it needs xl).
struct PairLanes {
  BoundPairBits swapX, swapY;
};

inline PairLanes LanesOf(Corners c) {
  const auto mask = [](bool swap) { return swap ? ~std::uint64_t{0} : std::uint64_t{0}; };
  return {BoundPairBits{mask(c.lowerX == 1), mask(c.upperX == 0)},
          BoundPairBits{mask(c.lowerY == 1), mask(c.upperY == 0)}};
}

// The operands of both lanes for the bounds that `lanes` picks: lane 0
// [x', y'] as they are, lane 1 [-x'', y''].
struct PickedOperands {
  BoundPair xs, ys;
};

inline PickedOperands Pick(BoundPair x, BoundPair y, const PairLanes& lanes) {
  using namespace NUXExpPlatform;
  return {NegateLane1(SelectLanes(x, SwapLanes(x), lanes.swapX)),
          SelectLanes(y, SwapLanes(y), lanes.swapY)};
}

// [down(x' * y'), up(x'' * y'')] for the bounds that `lanes` picks.
inline BoundPair MultiplyPicked(BoundPair x, BoundPair y, const PairLanes& lanes) {
  using namespace NUXExpPlatform;
  const PickedOperands operands = Pick(x, y, lanes);
  return NegateLane1(MultiplyAtRunTime(operands.xs, operands.ys));
}

// [down(x' / y'), up(x'' / y'')] likewise.
inline BoundPair DividePicked(BoundPair x, BoundPair y, const PairLanes& lanes) {
  using namespace NUXExpPlatform;
  const PickedOperands operands = Pick(x, y, lanes);
  return NegateLane1(DivideAtRunTime(operands.xs, operands.ys));
}

// Both operands straddling zero: four candidates, two products in each
// lane; ties and NaN take the second.
//   lower = min(down(xu * yl), down(xl * yu))
//   upper = max(up(xl * yl), up(xu * yu))
inline BoundPair MultiplyBothStraddling(BoundPair x, BoundPair y) {
  using namespace NUXExpPlatform;
  const BoundPair lowers = MultiplyAtRunTime(SwapLanes(x), y);
  const BoundPair uppers = NegateBoth(MultiplyAtRunTime(NegateBoth(x), y));
  return BoundPair{NUXExpIntervalChoice::Smaller(lowers[0], lowers[1]),
                   NUXExpIntervalChoice::Larger(uppers[0], uppers[1])};
}

// Any product, by the row of the table that the ordered comparisons give.
inline BoundPair ProductByTable(BoundPair x, BoundPair y) {
  const int row = 3 * SideOf(x[0], x[1]) + SideOf(y[0], y[1]);
  if (row == kBothStraddling) return MultiplyBothStraddling(x, y);
  return MultiplyPicked(x, y, LanesOf(kProductCorners[row]));
}

// The same out of line and cold, and computed again with subnormals kept
// where a flush may have touched it: the fast path below takes nearly every
// product of a filter, and what is inlined into the caller stays small.
// Under the filter's guard nothing flushes, and zero bounds (which exact
// integer data meet often) take the table in line.
__attribute__((noinline, cold)) inline BoundPair MultiplyByTable(BoundPair x, BoundPair y) {
  const BoundPair bounds = ProductByTable(x, y);
  if (__builtin_expect(!NUXExpPlatform::MayMeetFlushing(x, y, bounds), 1)) return bounds;
  const NUXExpPlatform::SubnormalsKept kept;
  return ProductByTable(x, y);
}
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair MultiplyByTable(BoundPair x, BoundPair y,
                                                        NUXExpPlatform::Surroundings where) {
  if (where == NUXExpPlatform::Surroundings::kGuarded) return ProductByTable(x, y);
  return MultiplyByTable(x, y);
}

// The product of two pairs of bounds. For ordered operands with finite
// bounds, the two products that the table picks are the least and the
// greatest of the four corner products; rounding is monotone, so
//   lower = min over the corners of down(a * b)
//   upper = max over the corners of up(a * b)
//         = -(min over the corners of down((-a) * b))
// have the table's values, and where no corner is zero its bits. Four
// packed products form every corner both ways:
//
//   operands               lane 0         lane 1
//   [xl, -xu] * [yl, yu]   down(xl * yl)  down(-xu * yu)
//   [xl, -xu] * [yu, yl]   down(xl * yu)  down(-xu * yl)
//   [xu, -xl] * [yl, yu]   down(xu * yl)  down(-xl * yu)
//   [xu, -xl] * [yu, yl]   down(xu * yu)  down(-xl * yl)
//
// and their lane-wise minimum is [lower, -upper], with no branch on the
// signs. That path takes ordered operands whose four bounds are moderate
// (AnyOutsideModerate), tested before any corner is formed: then no corner is
// zero, none overflows, underflows or meets a flush, and the corners that
// the table would not form raise no flag that the table's do not (inexact
// aside). Every other product is the table's.
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair MultiplyBounds(BoundPair x, BoundPair y,
                                                       NUXExpPlatform::Surroundings where) {
  using namespace NUXExpPlatform;
  if (__builtin_expect(AnyOutsideModerate(x, y), 0)) return MultiplyByTable(x, y, where);
  // Lane 0 for x, lane 1 for y: of moderate bounds, lower - upper, rounded
  // down, is -0 or below exactly when the operand is ordered.
  const BoundPair spans =
      SpansAtRunTime(__builtin_shufflevector(x, y, 0, 2), __builtin_shufflevector(x, y, 1, 3));
  if (__builtin_expect(SignBitsOf(BitsOf(spans)) != 3, 0)) return MultiplyByTable(x, y, where);
  const BoundPair bounds = NegateLane1(LeastCornerProductAtRunTime(x, y));
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
  // The mode-free back end's error terms of moderate corners can be
  // subnormal where the bounds are small (see kLeastFlushSafeExponent).
  if (__builtin_expect(MayMeetFlushing(where, bounds), 0)) return MultiplyByTable(x, y, where);
#endif
  return bounds;
}

// A zero bound of a divisor is divided by as the zero of the divisor's own
// side, whichever zero it holds: dividing 1 by the -0.0 of [-0.0, 4] as
// IEEE does would give -inf and an interval that excludes every quotient.
inline BoundPair DivisorWithZerosOfSide(BoundPair divisor, Side side) {
  return NUXExpPlatform::WithZerosOf(divisor, side == kNonpositive);
}

// [xl + yl, (-xu) + (-yu)], lane 1 negated back: IEEE defines a - b as
// a + (-b), so lane 1 is down((-xu) - yu), rounded once.
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair SumBounds(BoundPair x, BoundPair y) {
  using namespace NUXExpPlatform;
  return NegateLane1(AddAtRunTime(NegateLane1(x), NegateLane1(y)));
}

// [xl - yu, yl - xu] from the minuends [xl, yl] and the subtrahends
// [yu, xu], lane 1 negated back.
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair DifferenceBounds(BoundPair minuends,
                                                         BoundPair subtrahends) {
  using namespace NUXExpPlatform;
  return NegateLane1(SubtractAtRunTime(minuends, subtrahends));
}

// The quotient by a divisor on one side of zero, by the row of the table.
inline BoundPair QuotientBounds(BoundPair x, BoundPair y, Side divisorSide) {
  const int row = 3 * divisorSide + SideOf(x[0], x[1]);
  return DividePicked(x, DivisorWithZerosOfSide(y, divisorSide), LanesOf(kQuotientCorners[row]));
}

// The bounds of each operator, rounded toward minus infinity, which is in
// force: the operators' own, and the filter's second pass's.
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair SumOf(BoundPair x, BoundPair y,
                                              NUXExpPlatform::Surroundings where) {
  using namespace NUXExpPlatform;
  return __builtin_expect(MayMeetFlushing(where, x, y), 0) ? KeepingSubnormals<SumBounds>(x, y)
                                                           : SumBounds(x, y);
}

NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair DifferenceOf(BoundPair x, BoundPair y,
                                                     NUXExpPlatform::Surroundings where) {
  using namespace NUXExpPlatform;
  // Tested as they are subtracted: the same four bounds, and no more
  // shuffles.
  const BoundPair minuends = __builtin_shufflevector(x, y, 0, 2);
  const BoundPair subtrahends = __builtin_shufflevector(y, x, 1, 3);
  return __builtin_expect(MayMeetFlushing(where, minuends, subtrahends), 0)
             ? KeepingSubnormals<DifferenceBounds>(minuends, subtrahends)
             : DifferenceBounds(minuends, subtrahends);
}

NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair ProductOf(BoundPair x, BoundPair y,
                                                  NUXExpPlatform::Surroundings where) {
  return MultiplyBounds(x, y, where);
}

NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair QuotientOf(BoundPair x, BoundPair y,
                                                   NUXExpPlatform::Surroundings where) {
  using namespace NUXExpPlatform;
  const Side divisorSide = SideOf(y[0], y[1]);
  if (divisorSide == kStraddling) {
    // The whole line, [-1 / 0, -(-1 / 0)], from a real division by zero
    // so that the division-by-zero flag reports it.
    return BoundPair{DivideByZeroAtRunTime(-1.0), -DivideByZeroAtRunTime(-1.0)};
  }
  BoundPair bounds = QuotientBounds(x, y, divisorSide);
  // Computed again in place rather than through KeepingSubnormals: with
  // that call after the division, never taken, the header-only quotient
  // ran about 1.6 times as long in the operator benchmarks (AMD Zen 3, g++
  // 12 -O2); in place it is back to its time before the test.
  if (__builtin_expect(MayMeetFlushing(where, x, y, bounds), 0)) {
    const SubnormalsKept kept;
    bounds = QuotientBounds(x, y, divisorSide);
  }
  return bounds;
}

}  // namespace NUXExpIntervalDetail

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_INTERVAL_BOUNDS_H_
