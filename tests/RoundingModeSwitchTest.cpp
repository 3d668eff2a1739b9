// Reading and switching the rounding mode through the library, checked
// against the hardware as read directly by the test.
#include <cfenv>

#include "RoundingTestSupport.h"

namespace {

using RoundingModeSwitchTest = RoundingModeTest;

TEST_F(RoundingModeSwitchTest, EnumerationKeepsItsNumbers) {
  EXPECT_EQ(NUXExpRounding::NearestMode, 0);
  EXPECT_EQ(NUXExpRounding::TowardZeroMode, 1);
  EXPECT_EQ(NUXExpRounding::MinusInfinityMode, 2);
  EXPECT_EQ(NUXExpRounding::PlusInfinityMode, 3);
  static_assert(sizeof(Mode) == 4, "held as a 32-bit int");
}

TEST_F(RoundingModeSwitchTest, PrivateSettersWriteAndGetReadsBack) {
  NUXExpRounding guard;
  for (Mode mode : kAllModes) {
    NUXExpRoundingTestPeer::SetUnconditionally(mode);
    EXPECT_EQ(NUXExpRoundingTestPeer::GetRoundingMode(), mode) << ModeName(mode);
    EXPECT_EQ(ModeInForce(), mode) << ModeName(mode);
  }
}

TEST_F(RoundingModeSwitchTest, GetReadsWhatOtherCodeSet) {
  for (Mode mode : kAllModes) {
    NUXExpRounding guard;
    SetModeDirectly(mode);
    EXPECT_EQ(NUXExpRoundingTestPeer::GetRoundingMode(), mode) << ModeName(mode);
  }
}

// Every public setter from every mode, with unusual bits set elsewhere in
// the control state (flush-to-zero, denormals-are-zero, exception masks on
// x86): only the rounding field may change.
TEST_F(RoundingModeSwitchTest, PublicSettersChangeOnlyTheRoundingField) {
  for (Mode from : kAllModes) {
    for (Mode to : kAllModes) {
      NUXExpRounding guard;
      SetModeDirectly(to);
      [[maybe_unused]] const ControlState target = ReadControlState();
      SetModeDirectly(from);
#if defined(NUXEXP_TEST_X86)
      const unsigned int savedCsr = _mm_getcsr();
      _mm_setcsr(savedCsr | 0x8040u);  // FTZ and DAZ
#endif
      const ControlState before = ReadControlState();
      kPublicSetters[to]();
      ControlState after = ReadControlState();
      EXPECT_EQ(ModeInForce(), to) << ModeName(from) << " -> " << ModeName(to);
#if defined(NUXEXP_TEST_X86)
      EXPECT_EQ(after.sse & ~0x6000u, before.sse & ~0x6000u);
      // Its other bits stay; what becomes of the x87 field itself is
      // X87ControlWordTest's.
      EXPECT_EQ(after.x87 & ~0x0C00u, before.x87 & ~0x0C00u);
      _mm_setcsr(savedCsr);
#else
      (void)before;
      EXPECT_EQ(after, target);
#endif
    }
  }
}

TEST_F(RoundingModeSwitchTest, SwitchingThereAndBackRestoresTheWholeState) {
  const ControlState before = ReadControlState();
  NUXExpRounding::SetMinusInfinityMode();
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(ReadControlState(), before);
}

TEST_F(RoundingModeSwitchTest, SetterWhoseModeHoldsLeavesTheStateBitForBit) {
  NUXExpRounding guard;
  SetModeDirectly(NUXExpRounding::TowardZeroMode);
  const ControlState before = ReadControlState();
  NUXExpRounding::SetTowardZeroMode();
  EXPECT_EQ(ReadControlState(), before);
}

// The hardware rounds plain doubles down after the switch; the mode-free
// back end's field governs the library's arithmetic alone, and plain
// doubles still round to nearest.
TEST_F(RoundingModeSwitchTest, DivisionRoundsDownAfterSwitching) {
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
  // Each operand hidden on its own: the test is not built with the
  // library's flags, and would otherwise fold -((-1) / 3) into 1 / 3.
  const double down = Opaque(1.0) / Opaque(3.0);
  const double up = -Opaque(Opaque(-1.0) / Opaque(3.0));
  NUXExpInterval third(1.0);
  third /= NUXExpInterval(3.0);
  EXPECT_EQ(third.LowerBound(), 0.3333333333333333);
  EXPECT_EQ(third.UpperBound(), 0.33333333333333337);
#if defined(NUXEXP_SOFT_ROUNDING)
  EXPECT_EQ(down, 0.3333333333333333);
  EXPECT_EQ(up, 0.3333333333333333);
#else
  EXPECT_EQ(down, 0.3333333333333333);
  EXPECT_EQ(up, 0.33333333333333337);
#endif
}

#if defined(NUXEXP_TEST_X86)
// Other code may change the mode through MXCSR alone (not the x87 word):
// the library must read and honour what actually rounds doubles.
TEST_F(RoundingModeSwitchTest, ModeSetThroughMxcsrAloneIsSeen) {
  const unsigned int saved = _mm_getcsr();
  for (Mode mode : kAllModes) {
    _mm_setcsr((saved & ~0x6000u) | kFieldOfMode[mode] << 13);
    EXPECT_EQ(NUXExpRoundingTestPeer::GetRoundingMode(), mode) << ModeName(mode);
  }
  // Down and then MXCSR alone back to nearest: an operator must still
  // switch before computing.
  NUXExpRounding::SetMinusInfinityMode();
  _mm_setcsr(saved & ~0x6000u);
  NUXExpInterval sum(Opaque(0.1));
  sum += NUXExpInterval(Opaque(0.2));
  EXPECT_EQ(sum.LowerBound(), 0.3);
  EXPECT_EQ(sum.UpperBound(), 0.30000000000000004);
  _mm_setcsr(saved);
  std::fesetround(FE_TONEAREST);
}
#endif

TEST(ModuleMarker, AnswersOneOnEveryCall) {
  EXPECT_EQ(VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic(), 1);
  NUXExpInterval x(1.0);
  x += x;
  NUXExpRounding::SetNearestMode();
  EXPECT_EQ(VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic(), 1);
}

}  // namespace
