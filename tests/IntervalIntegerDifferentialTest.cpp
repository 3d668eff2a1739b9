// Differential test of the constructors from integers against exact integer
// arithmetic (GMP): from every entry mode, the interval of an integer must
// be the integer itself where a double holds it, else the two doubles
// adjacent to it, checked exactly; and orient2d over 64-bit coordinates
// must never certify a sign that the exact determinant does not have.
#include <gmpxx.h>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "DifferentialSupport.h"

namespace {

using namespace nuxexp_differential;

#if defined(__SIZEOF_INT128__) && !defined(__STRICT_ANSI__)
#define NUXEXP_TEST_INT128 1
// Named through __extension__, which -Wpedantic accepts.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
#endif

// An integer of any width as an mpz, 32 bits at a time (long is 32 bits
// on some targets).
template <typename Integer>
mpz_class MpzOf(Integer value) {
  using Unsigned = std::make_unsigned_t<Integer>;
  const bool negative = value < 0;
  Unsigned magnitude = static_cast<Unsigned>(value);
  if (negative) magnitude = static_cast<Unsigned>(Unsigned{0} - magnitude);
  mpz_class result = 0;
  for (int shift = std::numeric_limits<Unsigned>::digits - 32; shift >= 0; shift -= 32) {
    result <<= 32;
    result += static_cast<unsigned long>((magnitude >> shift) & 0xFFFFFFFFu);
  }
  return negative ? mpz_class(-result) : result;
}

// The exact value of a finite double that holds an integer.
mpz_class MpzOfDouble(double value) { return mpz_class(value); }

// Whether [lower, upper] is the tightest enclosure of n: both n where a
// double holds n, else two adjacent doubles with n strictly between.
bool IsTightestEnclosure(const NUXExpInterval& x, const mpz_class& n) {
  const double lower = x.LowerBound(), upper = x.UpperBound();
  if (!std::isfinite(lower) || !std::isfinite(upper)) return false;
  if (lower != std::floor(lower) || upper != std::floor(upper)) return false;
  const mpz_class l = MpzOfDouble(lower), u = MpzOfDouble(upper);
  if (l == n) return Bits(lower) == Bits(upper) && !(lower == 0 && std::signbit(lower));
  return l < n && n < u && std::nextafter(lower, upper) == upper;
}

template <typename Integer>
Integer Hidden(Integer value) {
  volatile Integer hidden = value;
  return hidden;
}

// Values of a type near and beyond 2^53: its limits and their neighbours,
// every power of two and its neighbours, halfway points between adjacent
// doubles, and random values of every width.
template <typename Integer>
std::vector<Integer> ValuesOf(Random& random, int randomCount) {
  using Limits = std::numeric_limits<Integer>;
  using Unsigned = std::make_unsigned_t<Integer>;
  std::vector<Integer> values;
  const auto add = [&](Unsigned bits) {
    values.push_back(static_cast<Integer>(bits));
    if (Limits::is_signed) values.push_back(static_cast<Integer>(Unsigned{0} - bits));
  };
  for (int k = 0; k <= 16; ++k) {
    values.push_back(static_cast<Integer>(Limits::max() - k));
    values.push_back(static_cast<Integer>(Limits::min() + k));
    add(static_cast<Unsigned>(k));
  }
  for (int exponent = 50; exponent < Limits::digits; ++exponent) {
    const Unsigned power = Unsigned{1} << exponent;
    for (int k = -5; k <= 5; ++k) add(static_cast<Unsigned>(power + static_cast<Unsigned>(k)));
    if (exponent > 53) {
      const Unsigned ulp = Unsigned{1} << (exponent - 52);
      for (int i = 0; i < 8; ++i) {
        const Unsigned m = power + ulp * (random.Next() & ((Unsigned{1} << 52) - 1));
        for (Unsigned offset : {ulp / 2, ulp / 2 - 1, ulp / 2 + 1, Unsigned{1}, ulp - 1}) {
          add(static_cast<Unsigned>(m + offset));
        }
      }
    }
  }
  for (int i = 0; i < randomCount; ++i) {
    Unsigned bits = 0;
    for (int filled = 0; filled < Limits::digits + (Limits::is_signed ? 1 : 0); filled += 64) {
      bits = static_cast<Unsigned>(bits << 32 << 32) | static_cast<Unsigned>(random.Next());
    }
    // A random width from 1 to all digits of the type.
    const int width =
        1 + static_cast<int>(random.Below(static_cast<std::uint64_t>(Limits::digits)));
    if (width < Limits::digits) bits &= static_cast<Unsigned>((Unsigned{1} << width) - 1);
    if (Limits::is_signed && random.Coin()) bits = static_cast<Unsigned>(Unsigned{0} - bits);
    values.push_back(static_cast<Integer>(bits));
  }
  return values;
}

template <typename Integer>
std::string Describe(Integer value) {
  return MpzOf(value).get_str();
}

// Every value from every entry mode: the mode stays as it was, and the
// interval is the tightest enclosure; a pair of two values is [the lower
// end of the first, the upper end of the second].
template <typename Integer>
void CheckEnclosures(std::uint64_t seed) {
  Random random(seed);
  const std::vector<Integer> values = ValuesOf<Integer>(random, 20000);
  long mismatches = 0;
  for (std::size_t i = 0; i < values.size() && mismatches < 10; ++i) {
    const Integer value = values[i];
    const Integer other = values[(i * 7 + 3) % values.size()];
    const mpz_class exact = MpzOf(value);
    const NUXExpInterval atNearest(value);
    const NUXExpInterval otherAtNearest(other);
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      SetPlainArithmeticMode(entryMode);
      const NUXExpInterval x(Hidden(value));
      const NUXExpInterval pair(Hidden(value), Hidden(other));
      const Mode modeAfter = ModeInForce();
      SetPlainArithmeticMode(NUXExpRounding::NearestMode);
      SetModeDirectly(NUXExpRounding::NearestMode);
      const bool good = modeAfter == entryMode && IsTightestEnclosure(x, exact) &&
                        Bits(x.LowerBound()) == Bits(atNearest.LowerBound()) &&
                        Bits(x.UpperBound()) == Bits(atNearest.UpperBound()) &&
                        Bits(pair.LowerBound()) == Bits(atNearest.LowerBound()) &&
                        Bits(pair.UpperBound()) == Bits(otherAtNearest.UpperBound());
      if (good) continue;
      ++mismatches;
      ADD_FAILURE() << std::hexfloat << Describe(value) << " from " << ModeName(entryMode) << ": ["
                    << x.LowerBound() << ", " << x.UpperBound() << "], mode after "
                    << ModeName(modeAfter) << "; pair with " << Describe(other) << ": ["
                    << pair.LowerBound() << ", " << pair.UpperBound() << "]";
    }
  }
}

using IntervalIntegerDifferentialTest = RoundingModeTest;

TEST_F(IntervalIntegerDifferentialTest, Int64TightestFromEveryEntryMode) {
  CheckEnclosures<std::int64_t>(0x1A7E6E00u);
}
TEST_F(IntervalIntegerDifferentialTest, UInt64TightestFromEveryEntryMode) {
  CheckEnclosures<std::uint64_t>(0x1A7E6E01u);
}
TEST_F(IntervalIntegerDifferentialTest, LongLongTightestFromEveryEntryMode) {
  CheckEnclosures<long long>(0x1A7E6E02u);
  CheckEnclosures<unsigned long long>(0x1A7E6E03u);
}
#if defined(NUXEXP_TEST_INT128)
TEST_F(IntervalIntegerDifferentialTest, Int128TightestFromEveryEntryMode) {
  CheckEnclosures<Int128>(0x1A7E6E04u);
  CheckEnclosures<UInt128>(0x1A7E6E05u);
}
#endif

// orient2d of three points, (b - a) x (c - a), on intervals built from the
// coordinates as given: with 64-bit integers each one enclosed, not rounded.
template <typename Coordinate>
NUXExpSign_t Orient2d(Coordinate ax, Coordinate ay, Coordinate bx, Coordinate by, Coordinate cx,
                      Coordinate cy) {
  return ((NUXExpInterval(bx) - ax) * (NUXExpInterval(cy) - ay) -
          (NUXExpInterval(by) - ay) * (NUXExpInterval(cx) - ax))
      .Sign();
}

int ExactOrient2d(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
                  std::int64_t cx, std::int64_t cy) {
  const mpz_class determinant = (MpzOf(bx) - MpzOf(ax)) * (MpzOf(cy) - MpzOf(ay)) -
                                (MpzOf(by) - MpzOf(ay)) * (MpzOf(cx) - MpzOf(ax));
  return sgn(determinant);
}

// A coordinate from 2^50 to 2^62 in magnitude, of either sign.
std::int64_t Coordinate(Random& random) {
  const int exponent = 50 + static_cast<int>(random.Below(12));
  const std::uint64_t magnitude =
      (std::uint64_t{1} << exponent) | (random.Next() & ((std::uint64_t{1} << exponent) - 1));
  const std::int64_t value = static_cast<std::int64_t>(magnitude);
  return random.Coin() ? -value : value;
}

struct Points {
  std::int64_t ax, ay, bx, by, cx, cy;
};

// Three points with coordinates from 2^50 to 2^62 (b and c up to 2^63): a
// quarter independent, the rest on a line through a and b (c = a + (b - a)
// k / 2^s, 0 <= k < 2^(s + 1), b - a a multiple of 2^s) moved off it by a
// few units, where a rounded coordinate moves the determinant by far more
// than its value.
Points NearlyCollinear(Random& random) {
  Points p{Coordinate(random), Coordinate(random), Coordinate(random),
           Coordinate(random), Coordinate(random), Coordinate(random)};
  if (random.Below(4) == 0) return p;
  const int shift = static_cast<int>(random.Below(8));
  const std::int64_t step = std::int64_t{1} << shift;
  // b - a quartered (below 2^61), so that a + 2 (b - a) stays below 2^63.
  const std::int64_t dx = (p.bx / 4 - p.ax / 4) / step * step;
  const std::int64_t dy = (p.by / 4 - p.ay / 4) / step * step;
  p.bx = p.ax + dx;
  p.by = p.ay + dy;
  const std::int64_t k =
      static_cast<std::int64_t>(random.Below(static_cast<std::uint64_t>(2 * step)));
  p.cx = p.ax + dx / step * k + static_cast<std::int64_t>(random.Below(7)) - 3;
  p.cy = p.ay + dy / step * k + static_cast<std::int64_t>(random.Below(7)) - 3;
  return p;
}

struct Orient2dOutcome {
  long cases = 0;    // queries: points x entry modes
  long certain = 0;  // of them, certain signs
  long wrong = 0;    // of those, signs that the exact one is not
  long degenerate = 0;
  long wrongByEntryMode[4] = {0, 0, 0, 0};
  std::string firstFew;
};

// From every entry mode: the coordinates enclosed (Coordinate std::int64_t),
// or, for comparison, first converted to double in the entry mode
// (Coordinate double), as they were before the integer constructors.
template <typename Coordinate>
Orient2dOutcome RunOrient2d(long pointCount) {
  Random random(0x0A1E2D00u);
  Orient2dOutcome outcome;
  for (long i = 0; i < pointCount; ++i) {
    const Points p = NearlyCollinear(random);
    const int exact = ExactOrient2d(p.ax, p.ay, p.bx, p.by, p.cx, p.cy);
    outcome.degenerate += exact == 0;
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      SetPlainArithmeticMode(entryMode);
      const auto as = [](std::int64_t value) { return static_cast<Coordinate>(Hidden(value)); };
      const NUXExpSign_t sign =
          Orient2d(as(p.ax), as(p.ay), as(p.bx), as(p.by), as(p.cx), as(p.cy));
      SetPlainArithmeticMode(NUXExpRounding::NearestMode);
      SetModeDirectly(NUXExpRounding::NearestMode);
      ++outcome.cases;
      if (sign == NUXExpUndetermined) continue;
      ++outcome.certain;
      if (static_cast<int>(sign) == exact) continue;
      ++outcome.wrongByEntryMode[entryMode];
      if (++outcome.wrong > 5) continue;
      outcome.firstFew += "  a (" + std::to_string(p.ax) + ", " + std::to_string(p.ay) + ") b (" +
                          std::to_string(p.bx) + ", " + std::to_string(p.by) + ") c (" +
                          std::to_string(p.cx) + ", " + std::to_string(p.cy) + ") from " +
                          ModeName(entryMode) + ": " + std::to_string(static_cast<int>(sign)) +
                          ", exact " + std::to_string(exact) + "\n";
    }
  }
  return outcome;
}

constexpr long kOrient2dPoints = 100000;

void PrintOutcome(const char* coordinates, const Orient2dOutcome& outcome) {
  std::printf("orient2d over %s coordinates: %ld wrong of %ld certain signs in %ld queries;",
              coordinates, outcome.wrong, outcome.certain, outcome.cases);
  for (Mode entryMode : kAllModes) {
    std::printf(" %s %ld", ModeName(entryMode), outcome.wrongByEntryMode[entryMode]);
  }
  std::printf(" (of %ld points each)\n", kOrient2dPoints);
}

TEST_F(IntervalIntegerDifferentialTest, Orient2dOverInt64NeverCertifiesAWrongSign) {
  const Orient2dOutcome outcome = RunOrient2d<std::int64_t>(kOrient2dPoints);
  EXPECT_EQ(outcome.wrong, 0) << "of " << outcome.certain << " certain signs in " << outcome.cases
                              << " queries; first ones:\n"
                              << outcome.firstFew;
  // The enclosures are tight enough to decide most of the queries.
  EXPECT_GT(outcome.certain, outcome.cases / 4);
  RecordProperty("certain", std::to_string(outcome.certain));
  RecordProperty("queries", std::to_string(outcome.cases));
  PrintOutcome("enclosed", outcome);
}

// The same points with the coordinates rounded to doubles first: the
// harness must find the wrong signs that the rounding certified.
TEST_F(IntervalIntegerDifferentialTest, Orient2dOverRoundedCoordinatesCertifiesWrongSigns) {
  const Orient2dOutcome outcome = RunOrient2d<double>(kOrient2dPoints);
  EXPECT_GT(outcome.wrong, 0) << "the harness no longer reaches the cases that rounding breaks";
  RecordProperty("wrong", std::to_string(outcome.wrong));
  RecordProperty("queries", std::to_string(outcome.cases));
  PrintOutcome("rounded", outcome);
}

}  // namespace
