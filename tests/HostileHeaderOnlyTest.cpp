// A header-only caller built with -O3 -ffast-math -march=native computes,
// bit for bit (NaN payloads aside), what the shared library computes: on the differential
// test's adversarial operands and on every pairing of special values
// (signed zeros, infinities, NaN, subnormals, reversed intervals), from all
// four entry modes. The process runs without flush-to-zero and
// denormals-are-zero, as the library asks of every caller.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DifferentialSupport.h"
#include "HostileKernel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

using nuxexp_differential::AdversarialInterval;
using nuxexp_differential::Random;
using nuxexp_hostile::Bounds;
using nuxexp_hostile::Outcome;

std::vector<Bounds> SpecialIntervals() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0.0, -0.0, 1.0, -1.0,     2.5,     -3.0,    0.1,
                           inf, -inf, nan, 4.9e-324, -1e-310, DBL_MAX, -DBL_MAX};
  std::vector<Bounds> intervals;
  for (double lower : values) {
    for (double upper : values) intervals.push_back({lower, upper});  // reversed ones too
  }
  return intervals;
}

std::vector<Bounds> AdversarialIntervals(std::uint64_t seed, int count) {
  Random random(seed);
  std::vector<Bounds> intervals;
  for (int i = 0; i < count; ++i) {
    const NUXExpInterval interval = AdversarialInterval(random);
    intervals.push_back({interval.LowerBound(), interval.UpperBound()});
  }
  return intervals;
}

// The same double: every bit, except that any NaN equals any NaN. IEEE 754
// leaves the sign and payload of a NaN result unspecified, and compilers
// commute the operands of a product, which picks the other operand's NaN;
// neither form of the library promises them.
bool SameBits(double a, double b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

// Every bit of both outcomes, with the first difference described.
::testing::AssertionResult SameOutcome(char operation, Bounds x, Bounds y, Mode entryMode) {
  SetModeDirectly(entryMode);
  const Outcome library = nuxexp_hostile::Operate(operation, x, y);
  SetModeDirectly(entryMode);
  const Outcome hostile = nuxexp_hostile::OperateHeaderOnly(operation, x, y, entryMode);
  SetModeDirectly(NUXExpRounding::NearestMode);
  if (SameBits(library.lower, hostile.lower) && SameBits(library.upper, hostile.upper) &&
      SameBits(library.estimate, hostile.estimate) && library.sign == hostile.sign &&
      library.positive == hostile.positive && library.negative == hostile.negative &&
      library.zero == hostile.zero) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "[" << x.lower << ", " << x.upper << "] " << operation << "= [" << y.lower << ", "
         << y.upper << "] from " << ModeName(entryMode) << ": library [" << library.lower << ", "
         << library.upper << "] estimate " << library.estimate << " sign " << library.sign
         << ", header-only with fast-math [" << hostile.lower << ", " << hostile.upper
         << "] estimate " << hostile.estimate << " sign " << hostile.sign;
}

class HostileHeaderOnly : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(_mm_getcsr() & ~(_MM_FLUSH_ZERO_ON | 0x0040u));  // FTZ and DAZ off
#endif
  }

  static void ExpectSameOnAllPairs(const std::vector<Bounds>& xs, const std::vector<Bounds>& ys) {
    int failures = 0;
    for (char operation : nuxexp_hostile::kOperations) {
      for (Mode entryMode : kAllModes) {
        for (std::size_t i = 0; i < xs.size() && failures < 10; ++i) {
          const ::testing::AssertionResult same = SameOutcome(operation, xs[i], ys[i], entryMode);
          EXPECT_TRUE(same);
          failures += same ? 0 : 1;
        }
      }
    }
  }
};

TEST_F(HostileHeaderOnly, MatchesTheLibraryOnAdversarialOperands) {
  const std::vector<Bounds> xs = AdversarialIntervals(0x5EEDF00Du, 40000);
  const std::vector<Bounds> ys = AdversarialIntervals(0xD1CEu, 40000);
  ExpectSameOnAllPairs(xs, ys);
}

TEST_F(HostileHeaderOnly, MatchesTheLibraryOnEverySpecialPairing) {
  const std::vector<Bounds> specials = SpecialIntervals();
  std::vector<Bounds> xs, ys;
  for (const Bounds& x : specials) {
    for (const Bounds& y : specials) {
      xs.push_back(x);
      ys.push_back(y);
    }
  }
  ExpectSameOnAllPairs(xs, ys);
}

}  // namespace
