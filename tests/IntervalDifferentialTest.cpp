// Differential test against exact rational arithmetic: for ordered operands
// with finite bounds, every computed bound must be the tightest binary64
// enclosure of the exact result, bit for bit, whatever mode was in force on
// entry.
#include <gmpxx.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "RoundingTestSupport.h"

namespace {

// splitmix64: small, seeded and reproducible on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  bool Coin() { return (Next() & 1) != 0; }

 private:
  std::uint64_t state_;
};

constexpr std::uint64_t kSignBit = 0x8000000000000000ull;
constexpr std::uint64_t kMantissaMask = 0x000FFFFFFFFFFFFFull;

// Finite doubles from generators aimed at the places where directed
// rounding goes wrong.
double AdversarialDouble(Random& random) {
  const std::uint64_t sign = random.Coin() ? kSignBit : 0;
  switch (random.Below(8)) {
    case 0: {  // any finite bit pattern: all exponents
      std::uint64_t bits;
      do {
        bits = random.Next();
      } while (((bits >> 52) & 0x7FF) == 0x7FF);
      return FromBits(bits);
    }
    case 1:  // subnormal
      return FromBits(sign | (random.Next() & kMantissaMask));
    case 2:  // near DBL_MAX
      return FromBits(sign | (std::uint64_t{2046 - random.Below(2)} << 52) |
                      (kMantissaMask - random.Below(4)));
    case 3: {  // a power of two or one of its neighbours
      const int exponent = static_cast<int>(random.Below(2098)) - 1074;
      const double power = std::ldexp(1.0, exponent);
      const double value = random.Below(3) == 0 ? power
                           : random.Coin()      ? std::nextafter(power, 0.0)
                                                : std::nextafter(power, DBL_MAX);
      return sign ? -value : value;
    }
    case 4: {  // small integers, scaled: sums and products often exact
      const double integer = static_cast<double>(random.Below(1u << 20));
      const int scale = static_cast<int>(random.Below(61)) - 30;
      return std::ldexp(sign ? -integer : integer, scale);
    }
    case 5:  // signed zero
      return sign ? -0.0 : 0.0;
    case 6: {  // moderate values with full mantissas: inexact results
      const std::uint64_t exponent = 1023 - 8 + random.Below(17);
      return FromBits(sign | (exponent << 52) | (random.Next() & kMantissaMask));
    }
    default: {  // tiny normal values: products and quotients underflow
      const std::uint64_t exponent = 1 + random.Below(60);
      return FromBits(sign | (exponent << 52) | (random.Next() & kMantissaMask));
    }
  }
}

// Two ordered doubles; often the second is chosen close to the first, or to
// its negation, so that bounds cancel or nearly cancel.
NUXExpInterval AdversarialInterval(Random& random) {
  double a = AdversarialDouble(random);
  double b = AdversarialDouble(random);
  switch (random.Below(4)) {
    case 0:
      b = a;
      break;
    case 1:
      b = std::nextafter(a, random.Coin() ? DBL_MAX : -DBL_MAX);
      break;
    default:
      break;
  }
  const bool ordered = a < b || (a == b && std::signbit(a) >= std::signbit(b));
  return ordered ? NUXExpInterval(a, b) : NUXExpInterval(b, a);
}

bool ContainsZero(const NUXExpInterval& y) { return y.LowerBound() <= 0 && y.UpperBound() >= 0; }

// The largest double <= q, with overflow going to -inf only below -DBL_MAX.
double RoundDown(const mpq_class& q) {
  static const mpq_class kMax(DBL_MAX);
  if (q > kMax) return DBL_MAX;
  if (q < -kMax) return -std::numeric_limits<double>::infinity();
  double candidate = q.get_d();  // truncated toward zero: within an ulp
  while (mpq_class(candidate) > q) candidate = std::nextafter(candidate, -DBL_MAX * 2);
  while (candidate < DBL_MAX && mpq_class(std::nextafter(candidate, DBL_MAX)) <= q) {
    candidate = std::nextafter(candidate, DBL_MAX);
  }
  // A positive value below the smallest subnormal rounds down to +0.
  if (candidate == 0.0 && q > 0) candidate = 0.0;
  return candidate;
}

// The smallest double >= q; a negative value above -min subnormal gives -0.
double RoundUp(const mpq_class& q) { return -RoundDown(-q); }

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };
enum class Direction { kDown, kUp };

const char* OperationName(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return "+=";
    case Operation::kSubtract:
      return "-=";
    case Operation::kMultiply:
      return "*=";
    case Operation::kDivide:
      return "/=";
  }
  return "?";
}

// What a bound must be: its value, or, when the exact extreme is zero, a
// zero of one of the allowed signs.
struct ExpectedBound {
  double value = 0;
  bool exactZero = false;
  bool positiveZeroAllowed = false;
  bool negativeZeroAllowed = false;

  bool Accepts(double computed) const {
    if (!exactZero) return Bits(computed) == Bits(value);
    if (computed != 0.0) return false;
    return std::signbit(computed) ? negativeZeroAllowed : positiveZeroAllowed;
  }
};

// The sign IEEE 754 gives an exact zero sum a + b: the common sign of two
// equal zeros, otherwise -0 when rounding down and +0 when rounding up.
bool ZeroSumIsNegative(double a, double b, Direction direction) {
  if (a == 0.0 && b == 0.0 && std::signbit(a) == std::signbit(b)) return std::signbit(a);
  return direction == Direction::kDown;
}

// Bound of a sum (b already negated for a difference): one corner.
ExpectedBound SumBound(double a, double b, Direction direction) {
  ExpectedBound expected;
  const mpq_class exact = mpq_class(a) + mpq_class(b);
  if (exact == 0) {
    expected.exactZero = true;
    const bool negative = ZeroSumIsNegative(a, b, direction);
    expected.negativeZeroAllowed = negative;
    expected.positiveZeroAllowed = !negative;
    return expected;
  }
  expected.value = direction == Direction::kDown ? RoundDown(exact) : RoundUp(exact);
  return expected;
}

// Bound of a product or quotient: the extreme over the four corners. An
// exact zero extreme may carry the sign of any corner that reaches it.
ExpectedBound CornerBound(const NUXExpInterval& x, const NUXExpInterval& y, Operation operation,
                          Direction direction) {
  const double xs[2] = {x.LowerBound(), x.UpperBound()};
  const double ys[2] = {y.LowerBound(), y.UpperBound()};
  mpq_class corners[4];
  bool cornerSigns[4];
  for (int i = 0; i < 4; ++i) {
    const double a = xs[i / 2], b = ys[i % 2];
    if (operation == Operation::kMultiply) {
      corners[i] = mpq_class(a) * mpq_class(b);
    } else {
      corners[i] = mpq_class(a) / mpq_class(b);
    }
    cornerSigns[i] = std::signbit(a) != std::signbit(b);
  }
  int extreme = 0;
  for (int i = 1; i < 4; ++i) {
    if (direction == Direction::kDown ? corners[i] < corners[extreme]
                                      : corners[i] > corners[extreme]) {
      extreme = i;
    }
  }
  ExpectedBound expected;
  if (corners[extreme] == 0) {
    expected.exactZero = true;
    for (int i = 0; i < 4; ++i) {
      if (corners[i] != 0) continue;
      (cornerSigns[i] ? expected.negativeZeroAllowed : expected.positiveZeroAllowed) = true;
    }
    return expected;
  }
  expected.value =
      direction == Direction::kDown ? RoundDown(corners[extreme]) : RoundUp(corners[extreme]);
  return expected;
}

struct Expected {
  ExpectedBound lower;
  ExpectedBound upper;
};

Expected ExactEnclosure(const NUXExpInterval& x, const NUXExpInterval& y, Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return {SumBound(x.LowerBound(), y.LowerBound(), Direction::kDown),
              SumBound(x.UpperBound(), y.UpperBound(), Direction::kUp)};
    case Operation::kSubtract:
      return {SumBound(x.LowerBound(), -y.UpperBound(), Direction::kDown),
              SumBound(x.UpperBound(), -y.LowerBound(), Direction::kUp)};
    default:
      return {CornerBound(x, y, operation, Direction::kDown),
              CornerBound(x, y, operation, Direction::kUp)};
  }
}

NUXExpInterval Apply(NUXExpInterval x, const NUXExpInterval& y, Operation operation,
                     bool selfAliased) {
  const NUXExpInterval& operand = selfAliased ? x : y;
  switch (operation) {
    case Operation::kAdd:
      x += operand;
      break;
    case Operation::kSubtract:
      x -= operand;
      break;
    case Operation::kMultiply:
      x *= operand;
      break;
    case Operation::kDivide:
      x /= operand;
      break;
  }
  return x;
}

long CasesPerOperation() {
  const char* configured = std::getenv("NUXEXP_DIFFERENTIAL_CASES");
  return configured != nullptr ? std::atol(configured) : 262144;
}

struct Mismatches {
  long count = 0;
  std::string firstFew;
};

std::string Describe(const ExpectedBound& bound) {
  if (bound.exactZero) {
    return bound.positiveZeroAllowed && bound.negativeZeroAllowed ? "+-0"
           : bound.negativeZeroAllowed                            ? "-0"
                                                                  : "+0";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016" PRIx64, Bits(bound.value));
  return text;
}

void Report(Mismatches& mismatches, Operation operation, Mode entryMode, const NUXExpInterval& x,
            const NUXExpInterval& y, bool selfAliased, const NUXExpInterval& computed,
            const Expected& expected) {
  if (++mismatches.count > 10) return;
  char line[512];
  std::snprintf(line, sizeof line,
                "[%016" PRIx64 ", %016" PRIx64 "] %s [%016" PRIx64 ", %016" PRIx64
                "]%s from %s: got [%016" PRIx64 ", %016" PRIx64 "] (%a, %a), want [%s, %s]\n",
                Bits(x.LowerBound()), Bits(x.UpperBound()), OperationName(operation),
                Bits(y.LowerBound()), Bits(y.UpperBound()), selfAliased ? " (itself)" : "",
                ModeName(entryMode), Bits(computed.LowerBound()), Bits(computed.UpperBound()),
                computed.LowerBound(), computed.UpperBound(), Describe(expected.lower).c_str(),
                Describe(expected.upper).c_str());
  mismatches.firstFew += line;
}

class IntervalDifferentialTest : public RoundingModeTest,
                                 public ::testing::WithParamInterface<Operation> {};

TEST_P(IntervalDifferentialTest, TightestEnclosureFromEveryEntryMode) {
  const Operation operation = GetParam();
  Random random(0x5EED0000u + static_cast<unsigned>(operation));
  const long cases = CasesPerOperation();
  Mismatches mismatches;
  NUXExpRounding guard;
  for (long i = 0; i < cases; ++i) {
    // The generators and the oracle convert between doubles and rationals;
    // keep them in the default mode.
    SetModeDirectly(NUXExpRounding::NearestMode);
    const bool selfAliased = random.Below(16) == 0;
    const NUXExpInterval x = AdversarialInterval(random);
    NUXExpInterval y = selfAliased ? x : AdversarialInterval(random);
    if (operation == Operation::kDivide) {
      if (selfAliased && ContainsZero(x)) continue;
      while (ContainsZero(y)) y = AdversarialInterval(random);
    }
    const Expected expected = ExactEnclosure(x, selfAliased ? x : y, operation);
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      const NUXExpInterval computed = Apply(x, y, operation, selfAliased);
      const Mode modeAfter = ModeInForce();
      if (!expected.lower.Accepts(computed.LowerBound()) ||
          !expected.upper.Accepts(computed.UpperBound()) ||
          modeAfter != NUXExpRounding::MinusInfinityMode) {
        Report(mismatches, operation, entryMode, x, y, selfAliased, computed, expected);
      }
    }
  }
  EXPECT_EQ(mismatches.count, 0) << "of " << cases << " cases x 4 entry modes; first ones:\n"
                                 << mismatches.firstFew;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, IntervalDifferentialTest,
                         ::testing::Values(Operation::kAdd, Operation::kSubtract,
                                           Operation::kMultiply, Operation::kDivide),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           switch (info.param) {
                             case Operation::kAdd:
                               return std::string("Add");
                             case Operation::kSubtract:
                               return std::string("Subtract");
                             case Operation::kMultiply:
                               return std::string("Multiply");
                             case Operation::kDivide:
                               return std::string("Divide");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
