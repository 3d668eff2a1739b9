// Shared by the differential tests: adversarial operands, the comparison of
// computed bounds with an oracle's tightest enclosure, and the run of one
// operator from all four entry modes, in each flush state a caller may have
// set. Each oracle only says, per corner, what the directed rounding of the
// exact value is.
#ifndef NUXEXP_TESTS_DIFFERENTIAL_SUPPORT_H_
#define NUXEXP_TESTS_DIFFERENTIAL_SUPPORT_H_

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "RoundingTestSupport.h"

namespace nuxexp_differential {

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
inline double AdversarialDouble(Random& random) {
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
inline NUXExpInterval AdversarialInterval(Random& random) {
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

inline bool ContainsZero(const NUXExpInterval& y) {
  return y.LowerBound() <= 0 && y.UpperBound() >= 0;
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };
enum class Direction { kDown, kUp };

inline const char* OperationName(Operation operation) {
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

constexpr Operation kAllOperations[] = {Operation::kAdd, Operation::kSubtract, Operation::kMultiply,
                                        Operation::kDivide};

// A differential test's parameter: the operation, and the caller's flush
// state around each call of it.
using OperationInFlushState = std::tuple<Operation, Flush>;

inline auto AllOperationsInAllFlushStates() {
  return ::testing::Combine(::testing::ValuesIn(kAllOperations),
                            ::testing::ValuesIn(AllFlushStates()));
}

inline std::string OperationTestName(const ::testing::TestParamInfo<OperationInFlushState>& info) {
  const char* names[] = {"Add", "Subtract", "Multiply", "Divide"};
  return std::string(names[static_cast<int>(std::get<0>(info.param))]) +
         FlushSuffix(std::get<1>(info.param));
}

// What a bound must be: its bits, or, when the extreme is a zero that more
// than one corner reaches, a zero of one of the allowed signs.
struct ExpectedBound {
  double value = 0;
  bool anyZero = false;
  bool positiveZeroAllowed = false;
  bool negativeZeroAllowed = false;

  bool Accepts(double computed) const {
    if (!anyZero) return Bits(computed) == Bits(value);
    if (computed != 0.0) return false;
    return std::signbit(computed) ? negativeZeroAllowed : positiveZeroAllowed;
  }
};

struct Expected {
  ExpectedBound lower;
  ExpectedBound upper;
};

// The sign IEEE 754 gives an exact zero sum a + b: the common sign of two
// equal zeros, otherwise -0 when rounding down and +0 when rounding up.
inline double ZeroSum(double a, double b, Direction direction) {
  if (a == 0.0 && b == 0.0 && std::signbit(a) == std::signbit(b)) return a;
  return direction == Direction::kDown ? -0.0 : 0.0;
}

// An exact zero product or quotient carries the sign of the sign rule.
inline double ZeroOfProduct(double a, double b) {
  return std::signbit(a) != std::signbit(b) ? -0.0 : 0.0;
}

// The bound from the directed roundings of the four corners (or of one):
// rounding is monotone, so the rounded extreme is the extreme of the
// rounded corners. A zero extreme may carry the sign of any zero corner.
inline ExpectedBound ExtremeOf(const double* rounded, int count, Direction direction) {
  int extreme = 0;
  for (int i = 1; i < count; ++i) {
    if (direction == Direction::kDown ? rounded[i] < rounded[extreme]
                                      : rounded[i] > rounded[extreme]) {
      extreme = i;
    }
  }
  ExpectedBound expected;
  expected.value = rounded[extreme];
  if (rounded[extreme] == 0.0) {
    expected.anyZero = true;
    for (int i = 0; i < count; ++i) {
      if (rounded[i] != 0.0) continue;
      (std::signbit(rounded[i]) ? expected.negativeZeroAllowed : expected.positiveZeroAllowed) =
          true;
    }
  }
  return expected;
}

// An oracle: the directed rounding of one exact corner, a op b, or nothing
// where it cannot tell.
using CornerOracle = std::optional<double> (*)(double a, double b, Operation operation,
                                               Direction direction);

inline std::optional<Expected> Enclosure(const NUXExpInterval& x, const NUXExpInterval& y,
                                         Operation operation, CornerOracle oracle) {
  const double xl = x.LowerBound(), xu = x.UpperBound();
  const double yl = y.LowerBound(), yu = y.UpperBound();
  if (operation == Operation::kAdd || operation == Operation::kSubtract) {
    // One corner each: xl + yl and xu + yu, or xl - yu and xu - yl.
    const bool add = operation == Operation::kAdd;
    const std::optional<double> lower =
        oracle(xl, add ? yl : -yu, Operation::kAdd, Direction::kDown);
    const std::optional<double> upper = oracle(xu, add ? yu : -yl, Operation::kAdd, Direction::kUp);
    if (!lower || !upper) return std::nullopt;
    return Expected{ExtremeOf(&*lower, 1, Direction::kDown), ExtremeOf(&*upper, 1, Direction::kUp)};
  }
  double down[4], up[4];
  const double xs[2] = {xl, xu}, ys[2] = {yl, yu};
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> d = oracle(xs[i / 2], ys[i % 2], operation, Direction::kDown);
    const std::optional<double> u = oracle(xs[i / 2], ys[i % 2], operation, Direction::kUp);
    if (!d || !u) return std::nullopt;
    down[i] = *d;
    up[i] = *u;
  }
  return Expected{ExtremeOf(down, 4, Direction::kDown), ExtremeOf(up, 4, Direction::kUp)};
}

inline NUXExpInterval Apply(NUXExpInterval x, const NUXExpInterval& y, Operation operation,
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

inline long CasesPerOperation() {
  const char* configured = std::getenv("NUXEXP_DIFFERENTIAL_CASES");
  return configured != nullptr ? std::atol(configured) : 262144;
}

inline std::string Describe(const ExpectedBound& bound) {
  if (bound.anyZero) {
    return bound.positiveZeroAllowed && bound.negativeZeroAllowed ? "+-0"
           : bound.negativeZeroAllowed                            ? "-0"
                                                                  : "+0";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016" PRIx64, Bits(bound.value));
  return text;
}

// Does the computed interval hold the tightest one, and so the exact result?
// A NaN bound holds nothing.
inline bool Encloses(const NUXExpInterval& computed, const Expected& expected) {
  return computed.LowerBound() <= expected.lower.value &&
         computed.UpperBound() >= expected.upper.value;
}

struct Outcome {
  long cases = 0;
  long checked = 0;  // cases the oracle could decide
  long mismatches = 0;
  // Of the mismatched results, those that miss part of the exact result.
  long wrongEnclosures = 0;
  std::string firstFew;

  std::string Summary() const {
    return std::to_string(mismatches) + " mismatches, " + std::to_string(wrongEnclosures) +
           " wrong enclosures";
  }
};

// Runs `cases` adversarial cases of one operator from each entry mode, bare
// and under a guard, with the caller's flush bits as `flush` says, and
// compares with the oracle, which runs with subnormals kept. Failures name
// operands and results in hex.
inline Outcome RunDifferential(Operation operation, Flush flush, std::uint64_t seed, long cases,
                               CornerOracle oracle) {
  Random random(seed);
  Outcome outcome;
  NUXExpRounding guard;
  for (long i = 0; i < cases; ++i) {
    // The generators and the oracle round to nearest.
    SetModeDirectly(NUXExpRounding::NearestMode);
    const bool selfAliased = random.Below(16) == 0;
    const NUXExpInterval x = AdversarialInterval(random);
    NUXExpInterval y = selfAliased ? x : AdversarialInterval(random);
    if (operation == Operation::kDivide) {
      if (selfAliased && ContainsZero(x)) continue;
      while (ContainsZero(y)) y = AdversarialInterval(random);
    }
    ++outcome.cases;
    const std::optional<Expected> expected = Enclosure(x, selfAliased ? x : y, operation, oracle);
    if (!expected) continue;
    ++outcome.checked;
    const auto accepted = [&](const NUXExpInterval& computed) {
      return expected->lower.Accepts(computed.LowerBound()) &&
             expected->upper.Accepts(computed.UpperBound());
    };
    for (Mode entryMode : kAllModes) {
      const CallerCall<NUXExpInterval> made =
          CallAsCaller(flush, entryMode, NUXExpRounding::MinusInfinityMode,
                       [&] { return Apply(x, y, operation, selfAliased); });
      SetModeDirectly(NUXExpRounding::NearestMode);
      const bool bareGood = accepted(made.bare);
      if (bareGood && accepted(made.guarded) && made.controlFault.empty()) continue;
      ++outcome.mismatches;
      if (!Encloses(made.bare, *expected) || !Encloses(made.guarded, *expected)) {
        ++outcome.wrongEnclosures;
      }
      if (outcome.mismatches > 10) continue;
      const NUXExpInterval& computed = bareGood ? made.guarded : made.bare;
      char line[512];
      std::snprintf(line, sizeof line,
                    "[%016" PRIx64 ", %016" PRIx64 "] %s [%016" PRIx64 ", %016" PRIx64
                    "]%s from %s, %s: got [%016" PRIx64 ", %016" PRIx64
                    "] (%a, %a)%s, want [%s, %s]%s%s\n",
                    Bits(x.LowerBound()), Bits(x.UpperBound()), OperationName(operation),
                    Bits(y.LowerBound()), Bits(y.UpperBound()), selfAliased ? " (itself)" : "",
                    ModeName(entryMode), FlushName(FlushBitsOf(flush)), Bits(computed.LowerBound()),
                    Bits(computed.UpperBound()), computed.LowerBound(), computed.UpperBound(),
                    bareGood ? " under a guard" : "", Describe(expected->lower).c_str(),
                    Describe(expected->upper).c_str(), made.controlFault.empty() ? "" : "; ",
                    made.controlFault.c_str());
      outcome.firstFew += line;
    }
  }
  SetModeDirectly(NUXExpRounding::NearestMode);
  return outcome;
}

}  // namespace nuxexp_differential

#endif  // NUXEXP_TESTS_DIFFERENTIAL_SUPPORT_H_
