#include "NUXExpInterval.h"

#include <cstring>

#include "NUXExpControlWord.h"
#include "NUXExpFpBarrier.h"

namespace {

using NUXExpPlatform::AddAtRunTime;
using NUXExpPlatform::DivideAtRunTime;
using NUXExpPlatform::MultiplyAtRunTime;
using NUXExpPlatform::SubtractAtRunTime;

// All bounds are computed while rounding toward minus infinity, so down(e)
// is e itself, and an upper bound is the negation of a rounded-down
// expression in which one operand was negated first (negation is exact):
//   up(a + b) = -down((-a) - b)
//   up(a - b) = -down(b - a)
//   up(a * b) = -down((-a) * b)
//   up(a / b) = -down((-a) / b)
// The *AtRunTime helpers keep the compiler from undoing the negations.
double UpperOfSum(double a, double b) { return -SubtractAtRunTime(-a, b); }
double UpperOfDifference(double a, double b) { return -SubtractAtRunTime(b, a); }
double UpperOfProduct(double a, double b) { return -MultiplyAtRunTime(-a, b); }
double UpperOfQuotient(double a, double b) { return -DivideAtRunTime(-a, b); }

// Classification by ordered comparisons, in this order: nonnegative if
// lower >= 0 (so [-0.0, 3] is), else nonpositive if upper <= 0, else
// straddling. A NaN lower bound fails the first test. Computed without
// branches, as an index into the tables below.
enum Side : int { kNonnegative = 0, kNonpositive = 1, kStraddling = 2 };

Side SideOf(double lower, double upper) {
  return static_cast<Side>(static_cast<int>(!(lower >= 0.0)) *
                           (1 + static_cast<int>(!(upper <= 0.0))));
}

// Which bounds (0 lower, 1 upper) form the two products of each row of the
// product table, indexed by 3 * side of x + side of y:
//   new lower = down(x[lowerX] * y[lowerY])
//   new upper = up(x[upperX] * y[upperY])
struct ProductCorners {
  unsigned char lowerX, lowerY, upperX, upperY;
};
constexpr int kBothStraddling = 3 * kStraddling + kStraddling;
constexpr ProductCorners kProductCorners[9] = {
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

// Bound 0 (lower) or 1 (upper) of an interval, read from the object's bytes
// so that an index can pick it without copying both bounds to the stack.
// The class is standard layout with its two doubles in that order.
double BoundAt(const NUXExpInterval& interval, unsigned index) {
  static_assert(sizeof(NUXExpInterval) == 2 * sizeof(double), "two doubles, no padding");
  double bound;
  std::memcpy(&bound, reinterpret_cast<const unsigned char*>(&interval) + index * sizeof bound,
              sizeof bound);
  return bound;
}

// A zero bound of a divisor is divided by as the zero of the divisor's own
// side, whichever zero it holds: dividing 1 by the -0.0 of [-0.0, 4] as
// IEEE does would give -inf and an interval that excludes every quotient.
double WithZeroOfSide(double bound, double sideZero) { return bound == 0.0 ? sideZero : bound; }

}  // namespace

#if defined(NUXEXP_BUILDING_SHARED)
// The exported copies of the assignments that clients get defaulted.
NUXExpInterval& NUXExpInterval::operator=(const NUXExpInterval&) noexcept = default;
NUXExpInterval& NUXExpInterval::operator=(NUXExpInterval&&) noexcept = default;
#endif

double NUXExpInterval::Estimate() const {
  return MultiplyAtRunTime(AddAtRunTime(_Upper, _Lower), 0.5);
}

NUXExpInterval& NUXExpInterval::operator+=(const NUXExpInterval& y) {
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const double lower = AddAtRunTime(_Lower, y._Lower);
  const double upper = UpperOfSum(_Upper, y._Upper);
  _Lower = lower;
  _Upper = upper;
  return *this;
}

NUXExpInterval& NUXExpInterval::operator-=(const NUXExpInterval& y) {
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const double lower = SubtractAtRunTime(_Lower, y._Upper);
  const double upper = UpperOfDifference(_Upper, y._Lower);
  _Lower = lower;
  _Upper = upper;
  return *this;
}

NUXExpInterval& NUXExpInterval::operator*=(const NUXExpInterval& y) {
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const double xl = _Lower, xu = _Upper, yl = y._Lower, yu = y._Upper;
  const int row = 3 * SideOf(xl, xu) + SideOf(yl, yu);
  double lower;
  double upper;
  if (row != kBothStraddling) {
    // Operands picked by table, not by branches: with random signs a
    // branch per row mispredicts about half the time.
    const ProductCorners& corners = kProductCorners[row];
    lower = MultiplyAtRunTime(BoundAt(*this, corners.lowerX), BoundAt(y, corners.lowerY));
    upper = UpperOfProduct(BoundAt(*this, corners.upperX), BoundAt(y, corners.upperY));
  } else {
    // Both straddle zero: four candidates; ties and NaN take the second.
    const double lowerA = MultiplyAtRunTime(xu, yl);
    const double lowerB = MultiplyAtRunTime(xl, yu);
    const double upperA = UpperOfProduct(xl, yl);
    const double upperB = UpperOfProduct(xu, yu);
    lower = lowerA < lowerB ? lowerA : lowerB;
    upper = upperA > upperB ? upperA : upperB;
  }
  _Lower = lower;
  _Upper = upper;
  return *this;
}

NUXExpInterval& NUXExpInterval::operator/=(const NUXExpInterval& y) {
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const double xl = _Lower, xu = _Upper;
  double lower = 0.0;
  double upper = 0.0;
  switch (SideOf(y._Lower, y._Upper)) {
    case kNonnegative: {
      const double yl = WithZeroOfSide(y._Lower, +0.0);
      const double yu = WithZeroOfSide(y._Upper, +0.0);
      switch (SideOf(xl, xu)) {
        case kNonnegative:
          lower = DivideAtRunTime(xl, yu);
          upper = UpperOfQuotient(xu, yl);
          break;
        case kNonpositive:
          lower = DivideAtRunTime(xl, yl);
          upper = UpperOfQuotient(xu, yu);
          break;
        case kStraddling:
          lower = DivideAtRunTime(xl, yl);
          upper = UpperOfQuotient(xu, yl);
          break;
      }
      break;
    }
    case kNonpositive: {
      const double yl = WithZeroOfSide(y._Lower, -0.0);
      const double yu = WithZeroOfSide(y._Upper, -0.0);
      switch (SideOf(xl, xu)) {
        case kNonnegative:
          lower = DivideAtRunTime(xu, yu);
          upper = UpperOfQuotient(xl, yl);
          break;
        case kNonpositive:
          lower = DivideAtRunTime(xu, yl);
          upper = UpperOfQuotient(xl, yu);
          break;
        case kStraddling:
          lower = DivideAtRunTime(xu, yu);
          upper = UpperOfQuotient(xl, yu);
          break;
      }
      break;
    }
    case kStraddling:
      // The whole line, from a real division by zero so that the
      // division-by-zero flag reports it.
      lower = DivideAtRunTime(-1.0, 0.0);
      upper = UpperOfQuotient(1.0, 0.0);
      break;
  }
  _Lower = lower;
  _Upper = upper;
  return *this;
}
