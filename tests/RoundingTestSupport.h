// Shared by the tests: private access to the rounding members, a view of the
// thread's floating-point control state that does not go through the
// library, and a fixture that keeps one test from poisoning the next.
#ifndef NUXEXP_TESTS_ROUNDING_TEST_SUPPORT_H_
#define NUXEXP_TESTS_ROUNDING_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "ModeSetters.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

#if defined(NUXEXP_SOFT_ROUNDING)
// The mode-free back end's control state is its own per-thread field: the
// tests read and write that one, and the hardware's mode is only the one
// that the tests' own plain arithmetic rounds in.
#include "NUXExpInternal/NUXExpFpBarrier.h"
#elif defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define NUXEXP_TEST_X86 1
#endif

using Mode = NUXExpRounding::RoundingMode;

NUXEXP_BEGIN_NAMESPACE
// The tests' key to the private members (a friend of NUXExpRounding, so it
// lives in the library's namespace of the mode under test).
class NUXExpRoundingTestPeer {
 public:
  static Mode GetRoundingMode() { return NUXExpRounding::_GetRoundingMode(); }
  static void SetUnconditionally(Mode mode) {
    switch (mode) {
      case NUXExpRounding::NearestMode:
        NUXExpRounding::_SetNearestMode();
        break;
      case NUXExpRounding::TowardZeroMode:
        NUXExpRounding::_SetTowardZeroMode();
        break;
      case NUXExpRounding::MinusInfinityMode:
        NUXExpRounding::_SetMinusInfinityMode();
        break;
      case NUXExpRounding::PlusInfinityMode:
        NUXExpRounding::_SetPlusInfinityMode();
        break;
    }
  }
  static Mode CapturedMode(const NUXExpRounding& guard) { return guard._OriginalMode; }
};
NUXEXP_END_NAMESPACE

constexpr Mode kAllModes[] = {NUXExpRounding::NearestMode, NUXExpRounding::TowardZeroMode,
                              NUXExpRounding::MinusInfinityMode, NUXExpRounding::PlusInfinityMode};

inline const char* ModeName(Mode mode) {
  switch (mode) {
    case NUXExpRounding::NearestMode:
      return "NearestMode";
    case NUXExpRounding::TowardZeroMode:
      return "TowardZeroMode";
    case NUXExpRounding::MinusInfinityMode:
      return "MinusInfinityMode";
    case NUXExpRounding::PlusInfinityMode:
      return "PlusInfinityMode";
  }
  return "?";
}

// The two-bit field of each mode, indexed by mode, in the encoding that
// MXCSR (bits 13-14), the x87 control word (bits 10-11) and the mode-free
// back end's field share: 0 near, 1 down, 2 up, 3 toward zero.
constexpr unsigned int kFieldOfMode[4] = {0, 3, 1, 2};

#if !defined(__wasm__)
// The <cfenv> direction of each mode, indexed by mode.
constexpr int kDirectionOfMode[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};
#endif

// The whole control state of the thread, read without the library: on x86
// MXCSR and the x87 control word, bit for bit; elsewhere the direction; in
// the mode-free back end its field.
// MXCSR's six status flags (bits 0-5) are results, not control: the library
// reads the mode by arithmetic, which raises the inexact flag like almost
// every interval operation.
struct ControlState {
  unsigned int sse = 0;
  unsigned int x87 = 0;
  bool operator==(const ControlState& other) const { return sse == other.sse && x87 == other.x87; }
};

inline std::ostream& operator<<(std::ostream& out, const ControlState& state) {
  return out << std::hex << "{sse 0x" << state.sse << ", x87 0x" << state.x87 << "}" << std::dec;
}

inline ControlState ReadControlState() {
  ControlState state;
#if defined(NUXEXP_SOFT_ROUNDING)
  state.sse = NUXExpPlatform::ThreadRoundingDirection();
#elif defined(NUXEXP_TEST_X86)
  unsigned short x87 = 0;
  __asm__ volatile("fnstcw %0" : "=m"(x87));
  constexpr unsigned int kStatusFlags = 0x3F;
  state.sse = _mm_getcsr() & ~kStatusFlags;
  state.x87 = x87;
#else
  state.sse = static_cast<unsigned int>(std::fegetround());
#endif
  return state;
}

// The mode in force for the library, read without it: the one that really
// rounds doubles, or the mode-free back end's field.
inline Mode ModeInForce() {
#if defined(NUXEXP_SOFT_ROUNDING) || defined(NUXEXP_TEST_X86)
  // MXCSR's field and the mode-free back end's share one encoding.
  constexpr Mode kModeOfField[4] = {NUXExpRounding::NearestMode, NUXExpRounding::MinusInfinityMode,
                                    NUXExpRounding::PlusInfinityMode,
                                    NUXExpRounding::TowardZeroMode};
#if defined(NUXEXP_SOFT_ROUNDING)
  return kModeOfField[NUXExpPlatform::ThreadRoundingDirection() & 3];
#else
  return kModeOfField[(_mm_getcsr() >> 13) & 3];
#endif
#else
  const int direction = std::fegetround();
  for (Mode mode : kAllModes) {
    if (kDirectionOfMode[mode] == direction) return mode;
  }
  return NUXExpRounding::NearestMode;
#endif
}

// The mode that the tests' own plain double arithmetic rounds in (the
// formula reference's): the hardware's, through <cfenv>. WebAssembly has
// none, and its plain arithmetic always rounds to nearest.
inline void SetPlainArithmeticMode([[maybe_unused]] Mode mode) {
#if !defined(__wasm__)
  std::fesetround(kDirectionOfMode[mode]);
#endif
}

// Makes a mode the library's mode in force without the library: both
// hardware units through <cfenv>, or the mode-free back end's field.
inline void SetModeDirectly(Mode mode) {
#if defined(NUXEXP_SOFT_ROUNDING)
  NUXExpPlatform::ThreadRoundingDirection() = kFieldOfMode[mode];
#else
  SetPlainArithmeticMode(mode);
#endif
}

// A value the compiler cannot see through, so that the operation using it
// happens at run time in the mode in force.
inline double Opaque(double value) {
  volatile double hidden = value;
  return hidden;
}

inline std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double FromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Every test starts in round-to-nearest and must end in it: a test that
// leaves another mode behind fails, and the next one still starts clean.
class RoundingModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    SetModeDirectly(NUXExpRounding::NearestMode);
    ASSERT_EQ(ModeInForce(), NUXExpRounding::NearestMode);
  }
  void TearDown() override {
    const Mode left = ModeInForce();
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    SetModeDirectly(NUXExpRounding::NearestMode);
    EXPECT_EQ(left, NUXExpRounding::NearestMode)
        << "the test left " << ModeName(left) << " in force";
  }
};

#endif  // NUXEXP_TESTS_ROUNDING_TEST_SUPPORT_H_
