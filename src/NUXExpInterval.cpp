#include "NUXExpInterval.h"

#include "NUXExpControlWord.h"
#include "NUXExpFpBarrier.h"

namespace {

using NUXExpPlatform::AddAtRunTime;
using NUXExpPlatform::DivideAtRunTime;
using NUXExpPlatform::MultiplyAtRunTime;
using NUXExpPlatform::SubtractAtRunTime;

#if defined(__GNUC__) || defined(__clang__)
// The assignments are defaulted, which keeps the class trivially copyable,
// so the compiler emits them only where a caller needs them as functions.
// Taking their addresses here emits them in the library, where the class's
// default visibility exports them with the rest of the class.
struct DefaultedAssignments {
  NUXExpInterval& (NUXExpInterval::*copy)(const NUXExpInterval&);
  NUXExpInterval& (NUXExpInterval::*move)(NUXExpInterval&&);
};
[[gnu::used]] constexpr DefaultedAssignments kExportedAssignments = {&NUXExpInterval::operator=,
                                                                     &NUXExpInterval::operator= };
#endif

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

// Classification by ordered comparisons, in this order: -0.0 >= 0 holds, so
// [-0.0, 3] is nonnegative; a NaN lower bound fails the first test.
enum class Side { kNonnegative, kNonpositive, kStraddling };

Side SideOf(double lower, double upper) {
  if (lower >= 0.0) return Side::kNonnegative;
  if (upper <= 0.0) return Side::kNonpositive;
  return Side::kStraddling;
}

// A zero bound of a divisor is divided by as the zero of the divisor's own
// side, whichever zero it holds: dividing 1 by the -0.0 of [-0.0, 4] as
// IEEE does would give -inf and an interval that excludes every quotient.
double WithZeroOfSide(double bound, double sideZero) { return bound == 0.0 ? sideZero : bound; }

}  // namespace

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
  double lower = 0.0;
  double upper = 0.0;
  switch (SideOf(xl, xu)) {
    case Side::kNonnegative:
      switch (SideOf(yl, yu)) {
        case Side::kNonnegative:
          lower = MultiplyAtRunTime(xl, yl);
          upper = UpperOfProduct(xu, yu);
          break;
        case Side::kNonpositive:
          lower = MultiplyAtRunTime(xu, yl);
          upper = UpperOfProduct(xl, yu);
          break;
        case Side::kStraddling:
          lower = MultiplyAtRunTime(xu, yl);
          upper = UpperOfProduct(xu, yu);
          break;
      }
      break;
    case Side::kNonpositive:
      switch (SideOf(yl, yu)) {
        case Side::kNonnegative:
          lower = MultiplyAtRunTime(xl, yu);
          upper = UpperOfProduct(xu, yl);
          break;
        case Side::kNonpositive:
          lower = MultiplyAtRunTime(xu, yu);
          upper = UpperOfProduct(xl, yl);
          break;
        case Side::kStraddling:
          lower = MultiplyAtRunTime(xl, yu);
          upper = UpperOfProduct(xl, yl);
          break;
      }
      break;
    case Side::kStraddling:
      switch (SideOf(yl, yu)) {
        case Side::kNonnegative:
          lower = MultiplyAtRunTime(xl, yu);
          upper = UpperOfProduct(xu, yu);
          break;
        case Side::kNonpositive:
          lower = MultiplyAtRunTime(xu, yl);
          upper = UpperOfProduct(xl, yl);
          break;
        case Side::kStraddling: {
          // Ties and NaN take the second candidate.
          const double lowerA = MultiplyAtRunTime(xu, yl);
          const double lowerB = MultiplyAtRunTime(xl, yu);
          const double upperA = UpperOfProduct(xl, yl);
          const double upperB = UpperOfProduct(xu, yu);
          lower = lowerA < lowerB ? lowerA : lowerB;
          upper = upperA > upperB ? upperA : upperB;
          break;
        }
      }
      break;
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
    case Side::kNonnegative: {
      const double yl = WithZeroOfSide(y._Lower, +0.0);
      const double yu = WithZeroOfSide(y._Upper, +0.0);
      switch (SideOf(xl, xu)) {
        case Side::kNonnegative:
          lower = DivideAtRunTime(xl, yu);
          upper = UpperOfQuotient(xu, yl);
          break;
        case Side::kNonpositive:
          lower = DivideAtRunTime(xl, yl);
          upper = UpperOfQuotient(xu, yu);
          break;
        case Side::kStraddling:
          lower = DivideAtRunTime(xl, yl);
          upper = UpperOfQuotient(xu, yl);
          break;
      }
      break;
    }
    case Side::kNonpositive: {
      const double yl = WithZeroOfSide(y._Lower, -0.0);
      const double yu = WithZeroOfSide(y._Upper, -0.0);
      switch (SideOf(xl, xu)) {
        case Side::kNonnegative:
          lower = DivideAtRunTime(xu, yu);
          upper = UpperOfQuotient(xl, yl);
          break;
        case Side::kNonpositive:
          lower = DivideAtRunTime(xu, yl);
          upper = UpperOfQuotient(xl, yu);
          break;
        case Side::kStraddling:
          lower = DivideAtRunTime(xu, yu);
          upper = UpperOfQuotient(xl, yu);
          break;
      }
      break;
    }
    case Side::kStraddling:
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
