// One operation and every query on its result, written once and compiled
// twice: in HostileHeaderOnlyKernel.cpp header-only with a hostile
// caller's flags, and in the test against the shared library. Only doubles
// cross between the two, so the two copies of the classes never meet.
#ifndef NUXEXP_TESTS_HOSTILE_KERNEL_H_
#define NUXEXP_TESTS_HOSTILE_KERNEL_H_

#include "NUXExpInterval.h"
#include "NUXExpIntervalFunctions.h"
#include "NUXExpRounding.h"

namespace nuxexp_hostile {

struct Bounds {
  double lower, upper;
};

// The operation's bounds, the estimate of the result in the entry mode, and
// the queries on the result.
struct Outcome {
  double lower, upper, estimate;
  int sign;
  bool positive, negative, zero;
};

// '+', '-', '*' or '/' (compound), 'p', 's', 't' or 'd' (the binary +, -, *
// and /), 'q' or 'r' (Square and Sqrt), or 'a', 'n', 'x' or 'h' (Abs, Min,
// Max and Hull), entered in `entryMode` (a NUXExpRounding::RoundingMode,
// which only an int carries across the two forms): it is the caller's already, except
// in the mode-free back end, where the header-only copy has a field of its
// own and the kernel makes the mode current there first.
Outcome OperateHeaderOnly(char operation, Bounds x, Bounds y, int entryMode);

// NUXExpFilter::Sign of one of FilterFormulas.h's formulas, compiled
// header-only with the hostile flags: 0 orient2d, 1 incircle, 2 orient3d,
// 3 insphere, 4 the four products, at kFilterArgumentCounts[formula]
// coordinates, entered in `entryMode` as OperateHeaderOnly is. Beside the
// sign, the rounding field that the header-only copy sees before and after
// the call (0x000 nearest, 0x100 down, 0x200 up, 0x300 toward zero); and
// NUXExpExact::Sign of the same, compiled so too, called after it.
struct FilterOutcome {
  int sign;
  unsigned int fieldBefore, fieldAfter;
  int exactStage;
};
FilterOutcome FilterSignHeaderOnly(int formula, const double* arguments, int entryMode);

constexpr int kFilterFormulaCount = 5;
constexpr int kFilterArgumentCounts[kFilterFormulaCount] = {6, 8, 12, 15, 8};

// Every operation that Operate knows.
constexpr char kOperations[] = {'+', '-', '*', '/', 'p', 's', 't',
                                'd', 'q', 'r', 'a', 'n', 'x', 'h'};

namespace {

inline Outcome Operate(char operation, Bounds xBounds, Bounds yBounds) {
  NUXExpInterval x(xBounds.lower, xBounds.upper);
  const NUXExpInterval y(yBounds.lower, yBounds.upper);
  {
    NUXExpRounding guard;
    if (operation == '+') x += y;
    if (operation == '-') x -= y;
    if (operation == '*') x *= y;
    if (operation == '/') x /= y;
    if (operation == 'p') x = x + y;
    if (operation == 's') x = x - y;
    if (operation == 't') x = x * y;
    if (operation == 'd') x = x / y;
    if (operation == 'q') x = Square(x);
    if (operation == 'r') x = Sqrt(x);
  }
  if (operation == 'a') x = Abs(x);
  if (operation == 'n') x = Min(x, y);
  if (operation == 'x') x = Max(x, y);
  if (operation == 'h') x = Hull(x, y);
  return {x.LowerBound(), x.UpperBound(), x.Estimate(), x.Sign(),
          x.IsPositive(), x.IsNegative(), x.IsZero()};
}

}  // namespace

}  // namespace nuxexp_hostile

#endif  // NUXEXP_TESTS_HOSTILE_KERNEL_H_
