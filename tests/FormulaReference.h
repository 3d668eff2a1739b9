// The interval operators written plainly from their formulas, as the judge
// of every optimised path: scalar code, one branch per row of the sign
// tables, every bound one rounded-down operation, every upper bound the
// negation of a rounded-down expression with one operand negated first.
// Nothing here is shared with the library beyond the interval's value type.
//
// The caller puts the thread in round-toward-minus-infinity (without the
// library) before calling a reference operator, which then only computes.
// Where the hardware has no rounding mode (WebAssembly), the one rounded
// operation is the mode-free back end's, whose rounding the hardware judges
// in a build that has both; the formulas are still judged here.
// Each operand and each result makes a volatile round trip, so that the
// compiler can neither fold an operation at compile time in round-to-nearest
// nor rewrite -((-a) * b) as a * b, which it may do when it assumes
// round-to-nearest.
#ifndef NUXEXP_TESTS_FORMULA_REFERENCE_H_
#define NUXEXP_TESTS_FORMULA_REFERENCE_H_

#include <cfenv>
#include <cmath>
#include <limits>

// (Emscripten's fesetround answers success and changes nothing.)
#if defined(__wasm__)
#include "NUXExpInternal/NUXExpFpBarrier.h"
#define NUXEXP_REFERENCE_ROUNDS_IN_SOFTWARE 1
#endif

namespace nuxexp_reference {

struct Bounds {
  double lower, upper;
};

// The row of the sign table that an operation took, for coverage: sums and
// differences have one; a product has 9 (3 * side of x + side of y); a
// quotient 6 by a one-signed divisor (3 * side of y + side of x) and one
// more for a straddling divisor, whatever x is; Abs one per side of x.
struct Result {
  Bounds bounds;
  int row;
};

constexpr int kProductRows = 9;
constexpr int kQuotientRows = 7;
constexpr int kAbsRows = 3;
constexpr int kSquareRows = 3;
constexpr int kSqrtRows = 3;

inline const char* const kSideNames[3] = {"nonnegative", "nonpositive", "straddling"};

// Ordered IEEE comparisons, in this order: NaN fails both tests. Every
// comparison here is a quiet one (std::isless and its kin; g++ compiles a < b
// to one that raises the invalid flag on NaN), so that the status flags that a
// reference operation raises are those of its rounded operations alone.
inline int SideOf(Bounds z) {
  if (std::isgreaterequal(z.lower, 0.0)) return 0;
  if (std::islessequal(z.upper, 0.0)) return 1;
  return 2;
}

inline double Hidden(double value) {
  volatile double hidden = value;
  return hidden;
}

// down(a op b), with the thread rounding toward minus infinity.
inline double Down(double a, char operation, double b) {
  const double p = Hidden(a), q = Hidden(b);
#if defined(NUXEXP_REFERENCE_ROUNDS_IN_SOFTWARE)
  using NUXExpPlatform::Operation;
  using NUXExpPlatform::NUXExpModeFree::Down;
  switch (operation) {
    case '+':
      return Hidden(Down<Operation::kAdd>(p, q));
    case '-':
      return Hidden(Down<Operation::kSubtract>(p, q));
    case '*':
      return Hidden(Down<Operation::kMultiply>(p, q));
    default:
      return Hidden(Down<Operation::kDivide>(p, q));
  }
#endif
  switch (operation) {
    case '+':
      return Hidden(p + q);
    case '-':
      return Hidden(p - q);
    case '*':
      return Hidden(p * q);
    default:
      return Hidden(p / q);
  }
}

// up(a op b) = -down((-a) op b) for a product or a quotient.
inline double Up(double a, char operation, double b) { return -Down(-a, operation, b); }

inline Result Add(Bounds x, Bounds y) {
  return {{Down(x.lower, '+', y.lower), -Down(-x.upper, '-', y.upper)}, 0};
}

inline Result Subtract(Bounds x, Bounds y) {
  return {{Down(x.lower, '-', y.upper), -Down(y.lower, '-', x.upper)}, 0};
}

inline Result Multiply(Bounds x, Bounds y) {
  const double xl = x.lower, xu = x.upper, yl = y.lower, yu = y.upper;
  const int row = 3 * SideOf(x) + SideOf(y);
  switch (row) {
    case 0:  // x nonnegative, y nonnegative
      return {{Down(xl, '*', yl), Up(xu, '*', yu)}, row};
    case 1:  // x nonnegative, y nonpositive
      return {{Down(xu, '*', yl), Up(xl, '*', yu)}, row};
    case 2:  // x nonnegative, y straddling
      return {{Down(xu, '*', yl), Up(xu, '*', yu)}, row};
    case 3:  // x nonpositive, y nonnegative
      return {{Down(xl, '*', yu), Up(xu, '*', yl)}, row};
    case 4:  // x nonpositive, y nonpositive
      return {{Down(xu, '*', yu), Up(xl, '*', yl)}, row};
    case 5:  // x nonpositive, y straddling
      return {{Down(xl, '*', yu), Up(xl, '*', yl)}, row};
    case 6:  // x straddling, y nonnegative
      return {{Down(xl, '*', yu), Up(xu, '*', yu)}, row};
    case 7:  // x straddling, y nonpositive
      return {{Down(xu, '*', yl), Up(xl, '*', yl)}, row};
    default: {  // both straddling: ties and NaN take the second candidate
      const double p = Down(xu, '*', yl), q = Down(xl, '*', yu);
      const double r = Up(xl, '*', yl), s = Up(xu, '*', yu);
      return {{std::isless(p, q) ? p : q, std::isgreater(r, s) ? r : s}, row};
    }
  }
}

inline Result Divide(Bounds x, Bounds y) {
  const int divisorSide = SideOf(y);
  if (divisorSide == 2) {
    return {{Down(-1.0, '/', 0.0), -Down(-1.0, '/', 0.0)}, 6};
  }
  // A zero bound of a one-signed divisor is the zero of the divisor's side.
  const double sideZero = divisorSide == 0 ? 0.0 : -0.0;
  const double yl = y.lower == 0 ? sideZero : y.lower;
  const double yu = y.upper == 0 ? sideZero : y.upper;
  const double xl = x.lower, xu = x.upper;
  const int row = 3 * divisorSide + SideOf(x);
  switch (row) {
    case 0:  // y nonnegative, x nonnegative
      return {{Down(xl, '/', yu), Up(xu, '/', yl)}, row};
    case 1:  // y nonnegative, x nonpositive
      return {{Down(xl, '/', yl), Up(xu, '/', yu)}, row};
    case 2:  // y nonnegative, x straddling
      return {{Down(xl, '/', yl), Up(xu, '/', yl)}, row};
    case 3:  // y nonpositive, x nonnegative
      return {{Down(xu, '/', yu), Up(xl, '/', yl)}, row};
    case 4:  // y nonpositive, x nonpositive
      return {{Down(xu, '/', yl), Up(xl, '/', yu)}, row};
    default:  // y nonpositive, x straddling
      return {{Down(xu, '/', yu), Up(xl, '/', yu)}, row};
  }
}

// The choices of the functions: NaN when p or q is NaN; otherwise the
// smaller of p and q is p when p < q and q otherwise, the larger p when
// p > q and q otherwise (compared quietly, as everything here).
inline double Smaller(double p, double q) {
  if (std::isnan(p)) return p;
  return std::isless(p, q) ? p : q;
}
inline double Larger(double p, double q) {
  if (std::isnan(p)) return p;
  return std::isgreater(p, q) ? p : q;
}

// One row per side of x, as the product classifies.
inline Result Square(Bounds x) {
  const double xl = x.lower, xu = x.upper;
  switch (SideOf(x)) {
    case 0:
      return {{Down(xl, '*', xl), Up(xu, '*', xu)}, 0};
    case 1:
      return {{Down(xu, '*', xu), Up(xl, '*', xl)}, 1};
    default:
      return {{0.0, Larger(Up(xl, '*', xl), Up(xu, '*', xu))}, 2};
  }
}

// The root of the part at or above zero: NaN bounds when upper < 0, a lower
// bound below zero taken as +0. The upper root is computed rounding up
// itself, for a judge that shares nothing with the library's way to it; the
// thread rounds down again afterwards.
inline double HiddenSqrt(double a) { return Hidden(std::sqrt(Hidden(a))); }

inline Result Sqrt(Bounds x) {
  if (std::isless(x.upper, 0.0)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan}, 0};
  }
#if defined(NUXEXP_REFERENCE_ROUNDS_IN_SOFTWARE)
  using NUXExpPlatform::NUXExpModeFree::SqrtRounded;
  // The zero hidden too: built by clang 14 for wasm32, "l < 0 ? 0.0 : l"
  // gave +0 for a lower bound of -0 in this test (not in a program alone).
  const double lower =
      Hidden(SqrtRounded(Hidden(std::isless(x.lower, 0.0) ? Hidden(0.0) : x.lower), false));
  const double upper = Hidden(SqrtRounded(Hidden(x.upper), true));
#else
  const double lower = HiddenSqrt(std::isless(x.lower, 0.0) ? 0.0 : x.lower);
  std::fesetround(FE_UPWARD);
  const double upper = HiddenSqrt(x.upper);
  std::fesetround(FE_DOWNWARD);
#endif
  return {{lower, upper}, std::isless(x.lower, 0.0) ? 1 : 2};
}

// The exact functions, in any mode.
inline Bounds Negate(Bounds x) { return {-x.upper, -x.lower}; }

inline Result Abs(Bounds x) {
  switch (SideOf(x)) {
    case 0:
      return {x, 0};
    case 1:
      return {Negate(x), 1};
    default:
      return {{0.0, Larger(-x.lower, x.upper)}, 2};
  }
}

inline Bounds Min(Bounds x, Bounds y) {
  return {Smaller(x.lower, y.lower), Smaller(x.upper, y.upper)};
}
inline Bounds Max(Bounds x, Bounds y) {
  return {Larger(x.lower, y.lower), Larger(x.upper, y.upper)};
}
inline Bounds Hull(Bounds x, Bounds y) {
  return {Smaller(x.lower, y.lower), Larger(x.upper, y.upper)};
}

}  // namespace nuxexp_reference

#endif  // NUXEXP_TESTS_FORMULA_REFERENCE_H_
