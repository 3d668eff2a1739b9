// Shared by the tests: private access to the rounding members, a view of the
// thread's floating-point control state that does not go through the
// library, the caller's flush bits set around a library call, and a fixture
// that keeps one test from poisoning the next.
#ifndef NUXEXP_TESTS_ROUNDING_TEST_SUPPORT_H_
#define NUXEXP_TESTS_ROUNDING_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ModeSetters.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

#if defined(NUXEXP_SOFT_ROUNDING)
// The mode-free back end's control state is its own per-thread field: the
// tests read and write that one, and the hardware's mode is only the one
// that the tests' own plain arithmetic rounds in.
#include "NUXExpInternal/NUXExpFpBarrier.h"
#elif defined(__x86_64__) || defined(__i386__)
#define NUXEXP_TEST_X86 1
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>  // MXCSR, whose flush bits every back end on x86 meets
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

// ---- The caller's flush bits -----------------------------------------------

// What a program built with -ffast-math sets at startup: on x86 MXCSR's FTZ
// (bit 15) and DAZ (bit 6), on aarch64 FPCR's FZ (bit 24). Elsewhere nothing
// flushes, and there is nothing to set. HardwareControl is the register
// they live in, status flags masked (aarch64 keeps those in FPSR).
#if defined(__x86_64__) || defined(__i386__)
#define NUXEXP_TEST_HAS_FLUSH_BITS 1
inline constexpr std::uint64_t kFlushToZero = 0x8000;
inline constexpr std::uint64_t kDenormalsAreZero = 0x0040;
inline constexpr std::uint64_t kAllFlushBits = kFlushToZero | kDenormalsAreZero;
inline std::uint64_t HardwareControl() { return _mm_getcsr() & ~0x3Fu; }
inline void SetFlushBits(std::uint64_t bits) {
  _mm_setcsr(static_cast<unsigned int>((_mm_getcsr() & ~kAllFlushBits) | bits));
}
#elif defined(__aarch64__)
#define NUXEXP_TEST_HAS_FLUSH_BITS 1
inline constexpr std::uint64_t kAllFlushBits = std::uint64_t{1} << 24;
inline std::uint64_t HardwareControl() {
  std::uint64_t word;
  __asm__ volatile("mrs %0, fpcr" : "=r"(word));
  return word;
}
inline void SetFlushBits(std::uint64_t bits) {
  const std::uint64_t word = (HardwareControl() & ~kAllFlushBits) | bits;
  __asm__ volatile("msr fpcr, %0" : : "r"(word));
}
#else
inline constexpr std::uint64_t kAllFlushBits = 0;
inline std::uint64_t HardwareControl() { return 0; }
inline void SetFlushBits(std::uint64_t) {}
#endif

inline std::uint64_t FlushBitsInForce() { return HardwareControl() & kAllFlushBits; }

inline const char* FlushName([[maybe_unused]] std::uint64_t bits) {
#if defined(__x86_64__) || defined(__i386__)
  switch (bits) {
    case kFlushToZero:
      return "FTZ";
    case kDenormalsAreZero:
      return "DAZ";
    case kAllFlushBits:
      return "FTZ+DAZ";
  }
#elif defined(__aarch64__)
  if (bits != 0) return "FZ";
#endif
  return "no flush";
}

// The caller's flush state that a differential test makes the library's
// calls in: nothing flushed, or every flush bit set. Its judge always
// computes with subnormals kept.
enum class Flush { kNone, kCallers };

inline std::uint64_t FlushBitsOf(Flush flush) {
  return flush == Flush::kCallers ? kAllFlushBits : 0;
}

inline void PrintTo(Flush flush, std::ostream* out) {
  *out << (flush == Flush::kCallers ? "caller's flush bits set" : "nothing flushed");
}

// The states worth a run: where nothing can flush, the second would only
// repeat the first.
inline std::vector<Flush> AllFlushStates() {
#if defined(NUXEXP_TEST_HAS_FLUSH_BITS)
  return {Flush::kNone, Flush::kCallers};
#else
  return {Flush::kNone};
#endif
}

// What a test's name says of the state: nothing when nothing is flushed, so
// that those tests keep the names they had; ctest -R Flushing picks the
// others.
inline const char* FlushSuffix(Flush flush) { return flush == Flush::kCallers ? "Flushing" : ""; }

// The name of a test whose parameter is the flush state alone.
inline std::string FlushTestName(const ::testing::TestParamInfo<Flush>& info) {
  return info.param == Flush::kNone ? "SubnormalsKept" : FlushSuffix(info.param);
}

// The caller's flush bits, set for the life of the object; nothing flushes
// after it.
class CallerFlushBits {
 public:
  explicit CallerFlushBits(Flush flush) : _Wanted(FlushBitsOf(flush)) { SetFlushBits(_Wanted); }
  ~CallerFlushBits() { SetFlushBits(0); }
  CallerFlushBits(const CallerFlushBits&) = delete;
  CallerFlushBits& operator=(const CallerFlushBits&) = delete;

  // Are the bits in force still the caller's?
  bool Kept() const { return FlushBitsInForce() == _Wanted; }
  std::uint64_t Wanted() const { return _Wanted; }

 private:
  std::uint64_t _Wanted;
};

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

// A library call made as a caller makes it: from `entryMode`, with the
// caller's flush bits as `flush` says, bare and then inside a guard. What
// must hold afterwards: after the bare call, `modeAfter` in force (rounding
// down after a rounded operation, which documents that it leaves it there;
// the entry mode after an exact one) and the caller's flush bits as they
// were; once the guard has ended, the whole control state as it was when
// the guard was made. Nothing flushes when this returns, so that the
// results are judged with subnormals kept.
template <typename Value>
struct CallerCall {
  Value bare{};
  Value guarded{};
  std::string controlFault;  // what was not as it must be; empty if nothing
};

template <typename Call>
CallerCall<decltype(std::declval<Call&>()())> CallAsCaller(Flush flush, Mode entryMode,
                                                           Mode modeAfter, Call call) {
  CallerCall<decltype(call())> made;
  const CallerFlushBits caller(flush);
  SetModeDirectly(entryMode);
  made.bare = call();
  const Mode bareLeft = ModeInForce();
  const std::uint64_t bareFlush = FlushBitsInForce();
  SetModeDirectly(entryMode);
  const ControlState before = ReadControlState();
  {
    NUXExpRounding guard;
    made.guarded = call();
  }
  const ControlState after = ReadControlState();
  const std::uint64_t guardedFlush = FlushBitsInForce();
  char fault[160] = "";
  if (bareLeft != modeAfter) {
    std::snprintf(fault, sizeof fault, "the bare call left %s in force", ModeName(bareLeft));
  } else if (bareFlush != caller.Wanted()) {
    std::snprintf(fault, sizeof fault, "the bare call left %s for the caller's %s",
                  FlushName(bareFlush), FlushName(caller.Wanted()));
  } else if (guardedFlush != caller.Wanted()) {
    std::snprintf(fault, sizeof fault, "the guard's end left %s for the caller's %s",
                  FlushName(guardedFlush), FlushName(caller.Wanted()));
  } else if (!(after == before)) {
    std::snprintf(fault, sizeof fault,
                  "the guard's end left the control state {0x%x, 0x%x} for {0x%x, 0x%x}", after.sse,
                  after.x87, before.sse, before.x87);
  }
  made.controlFault = fault;
  return made;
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
