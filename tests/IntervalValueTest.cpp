// Fixed values that no random generator reaches: the default value, queries
// on signed zeros and NaN, overflow of the estimate, the special rows of the
// division table, worked examples of each operator, and the NaN bounds that
// the functions keep.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>

#include "NUXExpIntervalFunctions.h"
#include "RoundingTestSupport.h"

static_assert(sizeof(NUXExpInterval) == 16, "two doubles, nothing else");
static_assert(std::is_standard_layout<NUXExpInterval>::value, "plain data");
static_assert(std::is_trivially_copyable<NUXExpInterval>::value, "copies are memcpy");
static_assert(std::is_trivially_destructible<NUXExpInterval>::value, "no destructor of its own");

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using IntervalValueTest = RoundingModeTest;

TEST_F(IntervalValueTest, DefaultValueIsReversedAndNotZero) {
  const NUXExpInterval unset;
  EXPECT_EQ(Bits(unset.LowerBound()), 0x4084D00000000000u);
  EXPECT_EQ(Bits(unset.UpperBound()), 0xC084D00000000000u);
  EXPECT_TRUE(unset.IsPositive());
  EXPECT_TRUE(unset.IsNegative());
  EXPECT_FALSE(unset.IsZero());
  EXPECT_EQ(unset.Sign(), NUXExpPositive);
  EXPECT_EQ(unset.Estimate(), 0.0);
}

TEST_F(IntervalValueTest, ConstructorsKeepBoundsAsGiven) {
  const NUXExpInterval point(2.5);
  EXPECT_EQ(point.LowerBound(), 2.5);
  EXPECT_EQ(point.UpperBound(), 2.5);
  EXPECT_EQ(point.Estimate(), 2.5);
  const NUXExpInterval reversed(3.0, 1.0);
  EXPECT_EQ(reversed.LowerBound(), 3.0);
  EXPECT_EQ(reversed.UpperBound(), 1.0);
}

TEST_F(IntervalValueTest, AssignmentsCopyAndLeaveTheSourceAlone) {
  NUXExpInterval source(-1.0, 4.0);
  NUXExpInterval copy;
  NUXExpInterval& copied = (copy = source);
  EXPECT_EQ(&copied, &copy);
  NUXExpInterval moved;
  NUXExpInterval& moveResult = (moved = std::move(source));
  EXPECT_EQ(&moveResult, &moved);
  for (const NUXExpInterval* interval : {&copy, &moved, &source}) {
    EXPECT_EQ(interval->LowerBound(), -1.0);
    EXPECT_EQ(interval->UpperBound(), 4.0);
  }
}

struct QueryCase {
  double lower, upper;
  bool positive, negative, zero;
  NUXExpSign_t sign;
};

TEST_F(IntervalValueTest, QueriesUseOrderedComparisons) {
  const QueryCase cases[] = {
      {-0.0, +0.0, false, false, true, NUXExpZero},
      {+0.0, -0.0, false, false, true, NUXExpZero},
      {0.0, 5.0, false, false, false, NUXExpUndetermined},
      {-3.0, 0.0, false, false, false, NUXExpUndetermined},
      {-1.0, 1.0, false, false, false, NUXExpUndetermined},
      {-3.0, -1.0, false, true, false, NUXExpNegative},
      {1.0, 2.0, true, false, false, NUXExpPositive},
      {kNaN, -1.0, false, true, false, NUXExpNegative},
      {1.0, kNaN, true, false, false, NUXExpPositive},
      {kNaN, 5.0, false, false, false, NUXExpUndetermined},
      {kNaN, kNaN, false, false, false, NUXExpUndetermined},
      {0.0, kNaN, false, false, false, NUXExpUndetermined},
      {-kInf, -1e-300, false, true, false, NUXExpNegative},
  };
  for (const QueryCase& c : cases) {
    const NUXExpInterval interval(c.lower, c.upper);
    SCOPED_TRACE(::testing::Message() << "[" << c.lower << ", " << c.upper << "]");
    EXPECT_EQ(interval.IsPositive(), c.positive);
    EXPECT_EQ(interval.IsNegative(), c.negative);
    EXPECT_EQ(interval.IsZero(), c.zero);
    EXPECT_EQ(interval.Sign(), c.sign);
  }
}

TEST_F(IntervalValueTest, EstimateRoundsInTheModeInForceAndOverflowsBeforeHalving) {
  EXPECT_EQ(NUXExpInterval(1.0, 2.0).Estimate(), 1.5);
  EXPECT_EQ(NUXExpInterval(Opaque(1e308), Opaque(1e308)).Estimate(), kInf);
  // 1 + 2^-53 is a tie: nearest gives 1, up gives 1 + 2^-52; then halved.
  const NUXExpInterval tie(1.0, 0x1p-53);
  EXPECT_EQ(tie.Estimate(), 0.5);
  {
    NUXExpRounding guard;
    NUXExpRounding::SetPlusInfinityMode();
    EXPECT_EQ(tie.Estimate(), 0.5 + 0x1p-53);
    EXPECT_EQ(ModeInForce(), NUXExpRounding::PlusInfinityMode) << "Estimate changed the mode";
  }
}

TEST_F(IntervalValueTest, NegationIsExactAndLeavesTheModeAlone) {
  for (Mode mode : kAllModes) {
    NUXExpRounding guard;
    SetModeDirectly(mode);
    const NUXExpInterval negated = -NUXExpInterval(1.0, 2.0);
    EXPECT_EQ(negated.LowerBound(), -2.0);
    EXPECT_EQ(negated.UpperBound(), -1.0);
    EXPECT_EQ(ModeInForce(), mode);
  }
}

enum class Op { kAdd, kSub, kMul, kDiv, kSubSelf };

struct ArithmeticCase {
  Op op;
  double xl, xu, yl, yu;
  double lower, upper;  // compared bit for bit
};

NUXExpInterval Compute(const ArithmeticCase& c) {
  NUXExpInterval x(Opaque(c.xl), Opaque(c.xu));
  const NUXExpInterval y(Opaque(c.yl), Opaque(c.yu));
  switch (c.op) {
    case Op::kAdd:
      return x += y;
    case Op::kSub:
      return x -= y;
    case Op::kMul:
      return x *= y;
    case Op::kDiv:
      return x /= y;
    case Op::kSubSelf: {
      const NUXExpInterval& itself = x;
      return x -= itself;
    }
  }
  return x;
}

TEST_F(IntervalValueTest, OperatorsGiveTheDirectedBounds) {
  const ArithmeticCase cases[] = {
      {Op::kAdd, 1, 2, 3, 4, 4, 6},
      {Op::kAdd, 0.1, 0.1, 0.2, 0.2, 0.3, 0.30000000000000004},
      // An exact zero difference rounded toward minus infinity is -0.0.
      {Op::kSub, 1, 2, 0.5, 1, -0.0, 1.5},
      {Op::kSubSelf, 1, 2, 0, 0, -1, 1},
      {Op::kMul, -1, 2, -3, 4, -6, 8},
      {Op::kMul, 2, 3, -4, -1, -12, -2},
      {Op::kMul, 0.1, 0.1, 0.1, 0.1, 0.01, 0.010000000000000002},
      {Op::kDiv, 1, 1, 3, 3, 0.3333333333333333, 0.33333333333333337},
      {Op::kDiv, -6, -2, 2, 3, -3, -0.6666666666666666},
      // A straddling divisor gives the whole line, whatever the dividend.
      {Op::kDiv, 1, 2, -1, 1, -kInf, kInf},
      {Op::kDiv, 0, 0, -1, 1, -kInf, kInf},
      // Zero bounds of a divisor are divided by as the zero of its side, so
      // the quotient stays on the side the signs imply.
      {Op::kDiv, 1, 2, +0.0, 4, 0.25, kInf},
      {Op::kDiv, 1, 2, -0.0, 4, 0.25, kInf},
      {Op::kDiv, 1, 2, -5, +0.0, -kInf, -0.19999999999999998},
      {Op::kDiv, 1, 2, -5, -0.0, -kInf, -0.19999999999999998},
      {Op::kDiv, -2, -1, -0.0, 4, -kInf, -0.25},
      {Op::kDiv, -2, -1, -5, +0.0, 0.19999999999999998, kInf},
      {Op::kDiv, -1, 2, +0.0, 4, -kInf, kInf},
  };
  for (const ArithmeticCase& c : cases) {
    NUXExpRounding guard;
    const NUXExpInterval result = Compute(c);
    SCOPED_TRACE(::testing::Message()
                 << "[" << c.xl << ", " << c.xu << "] op " << static_cast<int>(c.op) << " [" << c.yl
                 << ", " << c.yu << "]");
    EXPECT_EQ(Bits(result.LowerBound()), Bits(c.lower)) << result.LowerBound();
    EXPECT_EQ(Bits(result.UpperBound()), Bits(c.upper)) << result.UpperBound();
  }
}

TEST_F(IntervalValueTest, ZeroOverZeroIsNaN) {
  NUXExpRounding guard;
  NUXExpInterval x(Opaque(0.0), Opaque(0.0));
  x /= NUXExpInterval(Opaque(0.0), Opaque(2.0));
  EXPECT_EQ(x.LowerBound(), 0.0);
  EXPECT_TRUE(std::isnan(x.UpperBound())) << x.UpperBound();
}

#if !defined(__wasm__)  // WebAssembly has no status flags
TEST_F(IntervalValueTest, StraddlingDivisorReallyDividesByZero) {
  NUXExpRounding guard;
  std::feclearexcept(FE_ALL_EXCEPT);
  NUXExpInterval x(Opaque(1.0), Opaque(2.0));
  x /= NUXExpInterval(Opaque(-1.0), Opaque(1.0));
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
}
#endif

enum class Function { kAbs, kMin, kMax, kHull, kSquare, kSqrt };

struct NaNCase {
  Function function;
  double xl, xu, yl, yu;
  double lower, upper;  // NaN: any NaN; otherwise compared bit for bit
};

NUXExpInterval Apply(const NaNCase& c) {
  const NUXExpInterval x(Opaque(c.xl), Opaque(c.xu)), y(Opaque(c.yl), Opaque(c.yu));
  switch (c.function) {
    case Function::kAbs:
      return Abs(x);
    case Function::kMin:
      return Min(x, y);
    case Function::kMax:
      return Max(x, y);
    case Function::kHull:
      return Hull(x, y);
    case Function::kSquare:
      return Square(x);
    case Function::kSqrt:
      break;
  }
  return Sqrt(x);
}

// A bound of the result that is chosen from a NaN bound is NaN, whichever
// operand holds it; one that the other bounds decide stays a number.
TEST_F(IntervalValueTest, FunctionsKeepANaNBoundThatTheResultDependsOn) {
  const NaNCase cases[] = {
      {Function::kHull, kNaN, 3, 1, 2, kNaN, 3},
      {Function::kHull, 1, 2, kNaN, 3, kNaN, 3},
      {Function::kHull, 1, kNaN, 0, 2, 0, kNaN},
      {Function::kHull, 0, 2, 1, kNaN, 0, kNaN},
      {Function::kHull, kNaN, kNaN, 1, 2, kNaN, kNaN},
      {Function::kMin, kNaN, 3, 1, 2, kNaN, 2},
      {Function::kMin, 1, 2, kNaN, 3, kNaN, 2},
      {Function::kMin, 1, kNaN, 0, 2, 0, kNaN},
      {Function::kMin, 0, 2, 1, kNaN, 0, kNaN},
      {Function::kMax, kNaN, 3, 1, 2, kNaN, 3},
      {Function::kMax, 1, 2, kNaN, 3, kNaN, 3},
      {Function::kMax, 1, kNaN, 0, 2, 1, kNaN},
      {Function::kMax, 0, 2, 1, kNaN, 1, kNaN},
      // |v| >= 0 whatever v is; the upper bound is the larger of -lower and
      // upper, so a NaN lower bound makes it NaN.
      {Function::kAbs, kNaN, 3, 0, 0, 0, kNaN},
      {Function::kAbs, -2, kNaN, 0, 0, 0, kNaN},
      {Function::kAbs, kNaN, -2, 0, 0, 2, kNaN},
      {Function::kAbs, 2, kNaN, 0, 0, 2, kNaN},
      {Function::kAbs, kNaN, kNaN, 0, 0, 0, kNaN},
      // The square is at least 25 on [5, NaN] and at least 0 on [NaN, 5];
      // its upper bound depends on the NaN one in either.
      {Function::kSquare, 5, kNaN, 0, 0, 25, kNaN},
      {Function::kSquare, kNaN, 5, 0, 0, 0, kNaN},
      {Function::kSquare, -5, kNaN, 0, 0, 0, kNaN},
      {Function::kSquare, kNaN, -5, 0, 0, 25, kNaN},
      {Function::kSquare, kNaN, kNaN, 0, 0, 0, kNaN},
      // Each root is of one bound; a lower bound below zero gives +0.
      {Function::kSqrt, kNaN, 4, 0, 0, kNaN, 2},
      {Function::kSqrt, -1, kNaN, 0, 0, 0, kNaN},
      {Function::kSqrt, 4, kNaN, 0, 0, 2, kNaN},
      {Function::kSqrt, kNaN, -1, 0, 0, kNaN, kNaN},
  };
  for (const NaNCase& c : cases) {
    NUXExpRounding guard;
    const NUXExpInterval result = Apply(c);
    SCOPED_TRACE(::testing::Message()
                 << "function " << static_cast<int>(c.function) << " of [" << c.xl << ", " << c.xu
                 << "], [" << c.yl << ", " << c.yu << "]: got [" << result.LowerBound() << ", "
                 << result.UpperBound() << "]");
    for (const auto& [got, want] :
         {std::pair{result.LowerBound(), c.lower}, std::pair{result.UpperBound(), c.upper}}) {
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(Bits(got), Bits(want));
      }
    }
  }
}

TEST_F(IntervalValueTest, EveryOperatorLeavesMinusInfinityModeInForce) {
  for (Mode entry : kAllModes) {
    for (Op op : {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv}) {
      NUXExpRounding guard;
      SetModeDirectly(entry);
      Compute({op, 1, 2, 3, 4, 0, 0});
      EXPECT_EQ(ModeInForce(), NUXExpRounding::MinusInfinityMode)
          << "from " << ModeName(entry) << ", op " << static_cast<int>(op);
    }
  }
}

}  // namespace
