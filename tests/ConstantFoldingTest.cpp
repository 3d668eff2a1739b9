// Whole-program test: the library's sources are compiled into this binary
// with the test at -O3 and link-time optimisation, so the compiler sees the
// literal operands, inlines the operators and may move or fold their
// arithmetic. Only a library whose bounds are computed at run time, after
// the switch to rounding down and before the switch back, passes.
#include <cfenv>
#include <limits>

#include "RoundingTestSupport.h"

namespace {

using ConstantFoldingTest = RoundingModeTest;

TEST_F(ConstantFoldingTest, LiteralSumIsNotFoldedToNearest) {
  NUXExpInterval sum(0.1);
  sum += NUXExpInterval(0.2);
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(sum.LowerBound(), 0.3);
  EXPECT_EQ(sum.UpperBound(), 0.30000000000000004);
}

TEST_F(ConstantFoldingTest, LiteralQuotientIsNotFoldedToNearest) {
  NUXExpInterval third(1.0);
  third /= NUXExpInterval(3.0);
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(third.LowerBound(), 0.3333333333333333);
  EXPECT_EQ(third.UpperBound(), 0.33333333333333337);
}

TEST_F(ConstantFoldingTest, LiteralProductAndDifferenceKeepTheirNegations) {
  NUXExpInterval product(0.1);
  product *= NUXExpInterval(0.1);
  NUXExpInterval difference(1.0);
  difference -= NUXExpInterval(0.1);
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(product.LowerBound(), 0.01);
  EXPECT_EQ(product.UpperBound(), 0.010000000000000002);
  EXPECT_EQ(difference.LowerBound(), 0.8999999999999999);
  EXPECT_EQ(difference.UpperBound(), 0.9);
}

TEST_F(ConstantFoldingTest, GuardRestoresOnlyAfterTheBoundsAreComputed) {
  NUXExpInterval third(1.0);
  {
    NUXExpRounding guard;
    third /= NUXExpInterval(3.0);
  }
  EXPECT_EQ(third.LowerBound(), 0.3333333333333333);
  EXPECT_EQ(third.UpperBound(), 0.33333333333333337);
}

// A change of the mode between two operators, by the library itself or by
// a call that the compiler sees through, must reach the second operator's
// own question: no probe may be merged with the first one across it.
TEST_F(ConstantFoldingTest, ModeChangedBetweenTwoOperatorsIsSeenByTheSecond) {
  NUXExpInterval first(0.1), second(0.1);
  first += NUXExpInterval(0.2);
  NUXExpRounding::SetNearestMode();
  second += NUXExpInterval(0.2);
  const Mode afterLibraryWrite = ModeInForce();
  SetModeDirectly(NUXExpRounding::PlusInfinityMode);
  NUXExpInterval third(1.0);
  third /= NUXExpInterval(3.0);
  const Mode afterCall = ModeInForce();
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(afterLibraryWrite, NUXExpRounding::MinusInfinityMode);
  EXPECT_EQ(afterCall, NUXExpRounding::MinusInfinityMode);
  EXPECT_EQ(second.LowerBound(), 0.3);
  EXPECT_EQ(second.UpperBound(), 0.30000000000000004);
  EXPECT_EQ(third.LowerBound(), 0.3333333333333333);
  EXPECT_EQ(third.UpperBound(), 0.33333333333333337);
}

TEST_F(ConstantFoldingTest, EstimateIsComputedInTheModeInForce) {
  const NUXExpInterval tie(1.0, 0x1p-53);
  NUXExpRounding::SetPlusInfinityMode();
  const double up = tie.Estimate();
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(up, 0.5 + 0x1p-53);
}

#if !defined(__wasm__)  // WebAssembly has no status flags
TEST_F(ConstantFoldingTest, StraddlingDivisorRaisesDivisionByZero) {
  std::feclearexcept(FE_ALL_EXCEPT);
  NUXExpInterval whole(1.0, 2.0);
  whole /= NUXExpInterval(-1.0, 1.0);
  const bool raised = std::fetestexcept(FE_DIVBYZERO) != 0;
  NUXExpRounding::SetNearestMode();
  EXPECT_TRUE(raised);
  EXPECT_EQ(whole.LowerBound(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(whole.UpperBound(), std::numeric_limits<double>::infinity());
}
#endif

}  // namespace
