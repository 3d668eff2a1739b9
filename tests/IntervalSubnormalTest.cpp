// Subnormal operands and subnormal or tiny results, for every operator and
// function, computed for a caller whose flush bits are set (FTZ and DAZ on
// x86, FZ on aarch64, what -ffast-math sets at startup). Flushed, a result
// below 2^-1022 becomes zero whichever way it was to be rounded, and a
// subnormal operand reads as zero: a bound can fall on the wrong side of the
// exact value. Each case must give, from every entry mode, bare and under a
// guard, the very bits it gives with subnormals kept (those are the tightest
// enclosure: the differential tests prove it), and first of all an enclosure
// of the exact result over GMP's rationals.
#include <gmpxx.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "NUXExpIntervalFunctions.h"
#include "RoundingTestSupport.h"

namespace {

enum class Op {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kSquare,
  kSqrt,
  kNegate,
  kAbs,
  kMin,
  kMax,
  kHull
};

struct SubnormalCase {
  Op op;
  double xl, xu, yl, yu;  // y unused by the unary ones
};

const char* OpName(Op op) {
  const char* names[] = {"+",      "-",   "*",   "/",   "Square", "Sqrt",
                         "negate", "Abs", "Min", "Max", "Hull"};
  return names[static_cast<int>(op)];
}

bool IsRounded(Op op) { return op <= Op::kSqrt; }
bool IsUnary(Op op) { return op >= Op::kSquare && op <= Op::kAbs; }

// The operator form, x op y, as a caller writes it; the functions as called.
NUXExpInterval Compute(const SubnormalCase& c) {
  const NUXExpInterval x(c.xl, c.xu), y(c.yl, c.yu);
  switch (c.op) {
    case Op::kAdd:
      return x + y;
    case Op::kSubtract:
      return x - y;
    case Op::kMultiply:
      return x * y;
    case Op::kDivide:
      return x / y;
    case Op::kSquare:
      return Square(x);
    case Op::kSqrt:
      return Sqrt(x);
    case Op::kNegate:
      return -x;
    case Op::kAbs:
      return Abs(x);
    case Op::kMin:
      return Min(x, y);
    case Op::kMax:
      return Max(x, y);
    case Op::kHull:
      return Hull(x, y);
  }
  return x;
}

// The exact range of the result over the rationals; for Sqrt, that of its
// square, which a bound's square is compared with.
struct ExactRange {
  mpq_class lower, upper;
};

ExactRange Exact(const SubnormalCase& c) {
  const mpq_class xl(c.xl), xu(c.xu), yl(c.yl), yu(c.yu);
  const auto range = [](std::initializer_list<mpq_class> values) {
    return ExactRange{std::min(values), std::max(values)};
  };
  switch (c.op) {
    case Op::kAdd:
      return {xl + yl, xu + yu};
    case Op::kSubtract:
      return {xl - yu, xu - yl};
    case Op::kMultiply:
      return range({xl * yl, xl * yu, xu * yl, xu * yu});
    case Op::kDivide:  // no divisor of the table holds zero
      return range({xl / yl, xl / yu, xu / yl, xu / yu});
    case Op::kSquare:
      if (xl >= 0) return {xl * xl, xu * xu};
      if (xu <= 0) return {xu * xu, xl * xl};
      return {0, std::max(mpq_class(xl * xl), mpq_class(xu * xu))};
    case Op::kSqrt:  // no operand of the table reaches below zero
      return {xl, xu};
    case Op::kNegate:
      return {-xu, -xl};
    case Op::kAbs:
      if (xl >= 0) return {xl, xu};
      if (xu <= 0) return {-xu, -xl};
      return {0, std::max(mpq_class(-xl), xu)};
    case Op::kMin:
      return {std::min(xl, yl), std::min(xu, yu)};
    case Op::kMax:
      return {std::max(xl, yl), std::max(xu, yu)};
    case Op::kHull:
      return {std::min(xl, yl), std::max(xu, yu)};
  }
  return {0, 0};
}

// An infinite bound on its own side holds anything; a NaN bound nothing.
bool Encloses(const NUXExpInterval& computed, const SubnormalCase& c, const ExactRange& exact) {
  const double l = computed.LowerBound(), u = computed.UpperBound();
  if (std::isnan(l) || std::isnan(u) || l == INFINITY || u == -INFINITY) return false;
  const bool sqrt = c.op == Op::kSqrt;
  const bool lowerHolds =
      l == -INFINITY ||
      (sqrt ? l >= 0 && mpq_class(l) * mpq_class(l) <= exact.lower : mpq_class(l) <= exact.lower);
  const bool upperHolds = u == INFINITY || (sqrt ? mpq_class(u) * mpq_class(u) >= exact.upper
                                                 : mpq_class(u) >= exact.upper);
  return lowerHolds && upperHolds;
}

std::string Show(const NUXExpInterval& z) {
  char text[96];
  std::snprintf(text, sizeof text, "[%a, %a]", z.LowerBound(), z.UpperBound());
  return text;
}

constexpr double kMin = 0x1p-1074;   // the least subnormal
constexpr double kNorm = 0x1p-1022;  // the least normal

// Subnormal operands, normal operands whose results are subnormal or below
// the least subnormal, and subnormal operands whose results are normal.
constexpr SubnormalCase kCases[] = {
    // Sums: a subnormal operand must count, and a subnormal sum must stay.
    {Op::kAdd, 1, 1, kMin, kMin},
    {Op::kAdd, -1, -1, -kMin, -kMin},
    {Op::kAdd, kMin, 0x1p-1023, kMin, kMin},
    {Op::kAdd, kNorm, kNorm, -0x1p-1023, -0x1p-1023},
    {Op::kAdd, -0x1.8p-1022, 0x1p-1030, 0x1p-1022, 0x1p-1022},
    {Op::kAdd, 0x1p-60, 0x1p-60, -0x0.0000000000003p-1022, 0x0.0000000000005p-1022},
    // Differences: normal operands with a subnormal difference.
    {Op::kSubtract, kNorm, kNorm, 0x1.0000000000001p-1022, 0x1.0000000000001p-1022},
    {Op::kSubtract, 0x1.8p-1022, 0x1.8p-1022, kNorm, kNorm},
    {Op::kSubtract, 1, 1, kMin, kMin},
    {Op::kSubtract, -kMin, kMin, -kMin, kMin},
    // Products: subnormal results, exact and inexact, results below the
    // least subnormal, and subnormal operands with normal products.
    {Op::kMultiply, 0x1p-520, 0x1p-520, 0x1p-520, 0x1p-520},
    {Op::kMultiply, 0x1.5555555555555p-600, 0x1.5555555555555p-600, 0x1.8p-480, 0x1.8p-480},
    {Op::kMultiply, 0x1p-600, 0x1p-600, 0x1p-600, 0x1p-600},
    {Op::kMultiply, -0x1p-600, 0x1p-700, 0x1p-500, 0x1p-480},
    {Op::kMultiply, kMin, kMin, 0x1p60, 0x1p60},
    {Op::kMultiply, -kMin, kMin, -3, 5},
    {Op::kMultiply, 0x0.8p-1022, 0x0.fffffffffffffp-1022, -0x1p1000, -0x1p1000},
    // Quotients: subnormal quotients, subnormal divisors, subnormal by
    // subnormal.
    {Op::kDivide, kMin, kMin, 2, 2},
    {Op::kDivide, kNorm, kNorm, 3, 3},
    {Op::kDivide, 0x1p-1000, 0x1p-1000, 0x1p60, 0x1p60},
    {Op::kDivide, 0x1p-100, 0x1p-100, 0x1p-1030, 0x1p-1030},
    {Op::kDivide, 0x3p-1074, 0x3p-1074, kMin, kMin},
    {Op::kDivide, -0x1p-60, 0x1p-60, 0x1p-1060, 0x1p-1050},
    {Op::kDivide, -0x1p-1050, -kMin, -0x1p100, -0x1p10},
    // Squares and roots.
    {Op::kSquare, 0x1p-530, 0x1p-520, 0, 0},
    {Op::kSquare, -0x1p-520, -0x1p-530, 0, 0},
    {Op::kSquare, -kMin, 0x1p-520, 0, 0},
    {Op::kSquare, kMin, kMin, 0, 0},
    {Op::kSqrt, kMin, 0x1p-1060, 0, 0},
    {Op::kSqrt, 0x1p-1073, 0x1p-1073, 0, 0},
    {Op::kSqrt, 0x1.5p-1050, kNorm, 0, 0},
    // The exact functions: nothing rounds, and nothing may read as zero.
    {Op::kNegate, -kMin, 0x1p-1060, 0, 0},
    {Op::kAbs, -kMin, 0x1p-1070, 0, 0},
    {Op::kAbs, -0x1p-1060, -kMin, 0, 0},
    {Op::kAbs, -0x1p-1050, 0x1p-1060, 0, 0},
    {Op::kMin, kMin, 0x1p-1073, 0x1p-1073, 0x1p-1072},
    {Op::kMin, -0x1p-1073, 0x1p-1060, -kMin, 0x1p-1070},
    {Op::kMax, kMin, 0x1p-1073, 0x1p-1073, 0x1p-1072},
    {Op::kMax, -0x1p-1073, 0x1p-1060, -kMin, 0x1p-1070},
    {Op::kHull, kMin, 0x1p-1073, 0x1p-1072, 0x1p-1071},
    {Op::kHull, -kMin, kMin, -0x1p-1073, 0},
};

using IntervalSubnormalTest = RoundingModeTest;

TEST_F(IntervalSubnormalTest, FlushingCallerGetsTheBoundsOfOneThatKeepsSubnormals) {
  long wrongEnclosures = 0;
  for (const SubnormalCase& c : kCases) {
    char name[160];
    if (IsUnary(c.op)) {
      std::snprintf(name, sizeof name, "%s [%a, %a]", OpName(c.op), c.xl, c.xu);
    } else {
      std::snprintf(name, sizeof name, "[%a, %a] %s [%a, %a]", c.xl, c.xu, OpName(c.op), c.yl,
                    c.yu);
    }
    SCOPED_TRACE(name);
    const ExactRange exact = Exact(c);
    NUXExpInterval kept;
    {
      NUXExpRounding guard;
      kept = Compute(c);
    }
    ASSERT_TRUE(Encloses(kept, c, exact)) << Show(kept) << " with subnormals kept";
    // One line per case: the first result of each kind of fault, and from
    // how many of the entry modes and forms.
    int missing = 0, loose = 0;
    std::string firstMissing, firstLoose, controlFault;
    for (Mode entryMode : kAllModes) {
      const Mode modeAfter = IsRounded(c.op) ? NUXExpRounding::MinusInfinityMode : entryMode;
      const CallerCall<NUXExpInterval> made =
          CallAsCaller(Flush::kCallers, entryMode, modeAfter, [&] { return Compute(c); });
      SetModeDirectly(NUXExpRounding::NearestMode);
      for (const NUXExpInterval* got : {&made.bare, &made.guarded}) {
        const std::string where = Show(*got) + " from " + ModeName(entryMode) +
                                  (got == &made.bare ? ", bare" : ", under a guard");
        if (!Encloses(*got, c, exact)) {
          if (missing++ == 0) firstMissing = where;
        } else if (Bits(got->LowerBound()) != Bits(kept.LowerBound()) ||
                   Bits(got->UpperBound()) != Bits(kept.UpperBound())) {
          if (loose++ == 0) firstLoose = where;
        }
      }
      if (controlFault.empty() && !made.controlFault.empty()) {
        controlFault = made.controlFault + " from " + ModeName(entryMode);
      }
    }
    wrongEnclosures += missing;
    EXPECT_EQ(missing, 0) << "WRONG: misses part of the exact result, first " << firstMissing;
    EXPECT_EQ(loose, 0) << "an enclosure, but not " << Show(kept) << ", first " << firstLoose;
    EXPECT_EQ(controlFault, "");
  }
  EXPECT_EQ(wrongEnclosures, 0) << "results that miss part of the exact one, of "
                                << sizeof kCases / sizeof kCases[0]
                                << " cases x 4 entry modes x 2 forms";
}

}  // namespace
