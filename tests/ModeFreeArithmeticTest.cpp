// The mode-free back end's rounded primitives against the hardware's own
// directed rounding, bit for bit: each of +, -, *, / and the square root, in
// each of the four directions, on operands heavy in the cases where an
// error-free transformation is easy to get wrong. Built only where both
// exist: the mode-free build on a target whose hardware rounds in all four
// directions.
#include <gtest/gtest.h>

#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "DifferentialSupport.h"
#include "NUXExpInternal/NUXExpFpBarrier.h"

#if !defined(NUXEXP_SOFT_ROUNDING)
#error "this test compares the mode-free back end with the hardware"
#endif

#ifndef NUXEXP_MODE_FREE_CASES
#define NUXEXP_MODE_FREE_CASES (1L << 25)
#endif

namespace {

namespace modefree = NUXExpPlatform::NUXExpModeFree;
using nuxexp_differential::Random;
using NUXExpPlatform::Operation;

constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;

double WithExponent(std::uint64_t fraction, unsigned field, bool negative) {
  return FromBits((negative ? kSign : 0) | (std::uint64_t{field} << 52) | (fraction & kFraction));
}

constexpr double kSpecials[] = {0.0,
                                -0.0,
                                INFINITY,
                                -INFINITY,
                                NAN,
                                -NAN,
                                DBL_MAX,
                                -DBL_MAX,
                                DBL_MIN,
                                -DBL_MIN,
                                0x1p-1074,
                                -0x1p-1074,
                                1.0,
                                -1.0,
                                0x1.0000000000001p0,
                                0x1.fffffffffffffp-1,
                                2.0,
                                0.5,
                                0x1p-1022 - 0x1p-1074,
                                0x1p1023,
                                3.0,
                                0x1p-537,
                                0x1p512};

// One operand: a special value, a subnormal, a normal at the edges of the
// exponent range, anywhere in it, or near 1; each with either sign.
double AnyOperand(Random& random) {
  const bool negative = random.Coin();
  const std::uint64_t fraction = random.Next();
  switch (random.Below(8)) {
    case 0:
      return kSpecials[random.Below(sizeof kSpecials / sizeof kSpecials[0])];
    case 1:
      return WithExponent(fraction, 0, negative);  // subnormal (or zero)
    case 2:
      return WithExponent(fraction, 1 + random.Below(60), negative);
    case 3:
      return WithExponent(fraction, 2046 - random.Below(60), negative);
    case 4:
      // Few significant bits: products of two are exact or ties.
      return WithExponent(fraction & ~((std::uint64_t{1} << (26 + random.Below(26))) - 1),
                          1 + random.Below(2046), negative);
    case 5:
      return WithExponent(fraction, 1023 - 30 + random.Below(60), negative);
    default:
      return WithExponent(fraction, 1 + random.Below(2046), negative);
  }
}

// A second operand, often tied to the first: the same magnitude (exact
// cancellation), a neighbour, or a half unit of the first's last place (a
// tie of the sum), besides any operand.
double SecondOperand(Random& random, double a) {
  const std::uint64_t bits = Bits(a);
  switch (random.Below(6)) {
    case 0:
      return FromBits(bits ^ kSign);
    case 1:
      return FromBits((bits ^ kSign) + 1 - 2 * random.Below(2));
    case 2: {
      const unsigned field = static_cast<unsigned>((bits >> 52) & 0x7FF);
      if (field < 54 || field == 0x7FF) return AnyOperand(random);
      const std::uint64_t odd = 1 + 2 * random.Below(4);
      return WithExponent(odd << 50, field - 53 - 2, random.Coin());
    }
    default:
      return AnyOperand(random);
  }
}

inline double Hide(double value) {
  NUXExpPlatform::HideFromOptimizer(value);
  return value;
}

// The hardware's result in the mode in force: operands and result hidden,
// so nothing is folded at compile time in round-to-nearest.
template <Operation operation>
double Hardware(double a, double b) {
  a = Hide(a);
  b = Hide(b);
  switch (operation) {
    case Operation::kAdd:
      return Hide(a + b);
    case Operation::kSubtract:
      return Hide(a - b);
    case Operation::kMultiply:
      return Hide(a * b);
    case Operation::kDivide:
      return Hide(a / b);
  }
  return 0;
}

bool SameBits(double a, double b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

constexpr int kHardwareDirection[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
const char* const kDirectionNames[4] = {"to nearest", "downward", "upward", "toward zero"};

struct Tally {
  long cases = 0, mismatches = 0;
  std::string firstFew;
  void Note(const char* what, unsigned direction, double a, double b, double soft, double hard) {
    if (++mismatches > 8) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s %s: %016" PRIx64 ", %016" PRIx64 " gave %016" PRIx64 ", hardware %016" PRIx64
                  "\n",
                  what, kDirectionNames[direction], Bits(a), Bits(b), Bits(soft), Bits(hard));
    firstFew += line;
  }
};

// The back end rounds with the hardware in round-to-nearest, as on
// WebAssembly; the hardware's own directed results come after, for a block
// of operands at a time, in the direction compared.
constexpr int kBlock = 4096;

template <typename Soft, typename Hard>
void CompareInBlocks(const char* what, unsigned direction, long cases, std::uint64_t seed,
                     bool unary, Soft soft, Hard hard, Tally& tally) {
  Random random(seed);
  static double a[kBlock], b[kBlock], softResults[kBlock], hardResults[kBlock];
  NUXExpPlatform::ThreadRoundingDirection() = direction;
  for (long done = 0; done < cases; done += kBlock) {
    const int count = static_cast<int>(cases - done < kBlock ? cases - done : kBlock);
    for (int i = 0; i < count; ++i) {
      a[i] = AnyOperand(random);
      b[i] = unary ? 0.0 : SecondOperand(random, a[i]);
      softResults[i] = soft(a[i], b[i]);
    }
    std::fesetround(kHardwareDirection[direction]);
    for (int i = 0; i < count; ++i) hardResults[i] = hard(a[i], b[i]);
    std::fesetround(FE_TONEAREST);
    for (int i = 0; i < count; ++i) {
      if (!SameBits(softResults[i], hardResults[i])) {
        tally.Note(what, direction, a[i], b[i], softResults[i], hardResults[i]);
      }
    }
  }
  tally.cases += cases;
  NUXExpPlatform::ThreadRoundingDirection() = 0;
}

template <Operation operation>
void Compare(const char* what, unsigned direction, long cases, std::uint64_t seed, Tally& tally) {
  CompareInBlocks(
      what, direction, cases, seed, false,
      [](double a, double b) { return modefree::Rounded<operation>(a, b); },
      [](double a, double b) { return Hardware<operation>(a, b); }, tally);
}

void CompareSqrt(unsigned direction, long cases, std::uint64_t seed, Tally& tally) {
  CompareInBlocks(
      "sqrt", direction, cases, seed, true,
      [](double a, double) { return modefree::RoundedSqrt(a); },
      [](double a, double) { return Hide(std::sqrt(Hide(a))); }, tally);
}

// The product's primitive, the least of the four corner products a * c,
// a * d, b * c and b * d of each lane rounded down, against the hardware's
// rounded products compared as the hardware back end compares them. The
// corners are those of a product of two intervals x and y (a = [xl, -xu],
// b = [xu, -xl], c = [yl, yu], d = [yu, yl]), whose bounds are ordered or
// not.
using NUXExpPlatform::BoundPair;

struct Corners {
  BoundPair x, y;  // the operands' bounds, [lower, upper]
  BoundPair a, b, c, d;
};

Corners AnyCorners(Random& random) {
  const double w = AnyOperand(random), v = AnyOperand(random);
  const double y = AnyOperand(random), z = SecondOperand(random, y);
  const bool order = random.Below(4) != 0;
  const double xl = order && v < w ? v : w, xu = order && v < w ? w : v;
  const double yl = order && z < y ? z : y, yu = order && z < y ? y : z;
  return {BoundPair{xl, xu},  BoundPair{yl, yu}, BoundPair{xl, -xu},
          BoundPair{xu, -xl}, BoundPair{yl, yu}, BoundPair{yu, yl}};
}

double HardwareMinimum(double p, double q) { return p < q ? p : q; }

double HardwareLeastOfFour(double a, double b, double c, double d) {
  return HardwareMinimum(
      HardwareMinimum(Hardware<Operation::kMultiply>(a, c), Hardware<Operation::kMultiply>(a, d)),
      HardwareMinimum(Hardware<Operation::kMultiply>(b, c), Hardware<Operation::kMultiply>(b, d)));
}

void CompareLeastOfFourProducts(long cases, std::uint64_t seed, Tally& tally) {
  Random random(seed);
  static Corners operands[kBlock];
  static BoundPair softResults[kBlock];
  static double hardResults[kBlock][2];
  NUXExpPlatform::ThreadRoundingDirection() = modefree::kDownward;
  for (long done = 0; done < cases; done += kBlock) {
    const int count = static_cast<int>(cases - done < kBlock ? cases - done : kBlock);
    for (int i = 0; i < count; ++i) {
      const Corners& o = operands[i] = AnyCorners(random);
      softResults[i] = NUXExpPlatform::LeastCornerProductAtRunTime(o.x, o.y);
    }
    std::fesetround(FE_DOWNWARD);
    for (int i = 0; i < count; ++i) {
      const Corners& o = operands[i];
      for (int lane = 0; lane < 2; ++lane) {
        hardResults[i][lane] = HardwareLeastOfFour(o.a[lane], o.b[lane], o.c[lane], o.d[lane]);
      }
    }
    std::fesetround(FE_TONEAREST);
    for (int i = 0; i < count; ++i) {
      for (int lane = 0; lane < 2; ++lane) {
        if (SameBits(softResults[i][lane], hardResults[i][lane])) continue;
        const Corners& o = operands[i];
        char what[160];
        std::snprintf(what, sizeof what,
                      "least of four products, lane %d of c %016" PRIx64 " d %016" PRIx64 ":", lane,
                      Bits(o.c[lane]), Bits(o.d[lane]));
        tally.Note(what, modefree::kDownward, o.a[lane], o.b[lane], softResults[i][lane],
                   hardResults[i][lane]);
      }
    }
  }
  tally.cases += cases;
  NUXExpPlatform::ThreadRoundingDirection() = 0;
}

// The pair primitives, both lanes rounded downward at once (the operators'
// sums, differences and products of bounds), against the hardware lane by
// lane: two operand pairs per case, each lane's as the scalar comparison
// draws them.
template <Operation operation>
void ComparePairs(const char* what, long cases, std::uint64_t seed, Tally& tally) {
  Random random(seed);
  static BoundPair a[kBlock], b[kBlock], softResults[kBlock];
  static double hardResults[kBlock][2];
  NUXExpPlatform::ThreadRoundingDirection() = modefree::kDownward;
  for (long done = 0; done < cases; done += kBlock) {
    const int count = static_cast<int>(cases - done < kBlock ? cases - done : kBlock);
    for (int i = 0; i < count; ++i) {
      for (int lane = 0; lane < 2; ++lane) {
        a[i][lane] = AnyOperand(random);
        b[i][lane] = SecondOperand(random, a[i][lane]);
      }
      softResults[i] = modefree::Down<operation>(a[i], b[i]);
    }
    std::fesetround(FE_DOWNWARD);
    for (int i = 0; i < count; ++i) {
      for (int lane = 0; lane < 2; ++lane) {
        hardResults[i][lane] = Hardware<operation>(a[i][lane], b[i][lane]);
      }
    }
    std::fesetround(FE_TONEAREST);
    for (int i = 0; i < count; ++i) {
      for (int lane = 0; lane < 2; ++lane) {
        if (SameBits(softResults[i][lane], hardResults[i][lane])) continue;
        tally.Note(what, modefree::kDownward, a[i][lane], b[i][lane], softResults[i][lane],
                   hardResults[i][lane]);
      }
    }
  }
  tally.cases += cases;
  NUXExpPlatform::ThreadRoundingDirection() = 0;
}

class ModeFreeArithmeticTest : public RoundingModeTest {
 protected:
  void SetUp() override {
    RoundingModeTest::SetUp();
#if defined(__SSE2__)
    _mm_setcsr(_mm_getcsr() & ~0x8040u);  // flush-to-zero and denormals-are-zero off
#endif
  }
};

// Downward, the direction of every bound, gets the most cases; each other
// direction gets an eighth as many.
TEST_F(ModeFreeArithmeticTest, EveryPrimitiveMatchesTheHardwareInEveryDirection) {
  Tally tally;
  for (unsigned direction = 0; direction < 4; ++direction) {
    const long cases =
        direction == modefree::kDownward ? NUXEXP_MODE_FREE_CASES : NUXEXP_MODE_FREE_CASES / 8;
    const std::uint64_t seed = 0x50F7000u + 16 * direction;
    Compare<Operation::kAdd>("+", direction, cases, seed + 1, tally);
    Compare<Operation::kSubtract>("-", direction, cases, seed + 2, tally);
    Compare<Operation::kMultiply>("*", direction, cases, seed + 3, tally);
    Compare<Operation::kDivide>("/", direction, cases, seed + 4, tally);
    CompareSqrt(direction, cases / 4, seed + 5, tally);
  }
  std::printf("mode-free primitives: %ld cases compared with the hardware\n", tally.cases);
  EXPECT_EQ(tally.mismatches, 0) << tally.firstFew;
}

// The pairs: as many cases per operation as the scalars' downward ones, and
// three times as many for the product's least corner.
TEST_F(ModeFreeArithmeticTest, EveryPairPrimitiveMatchesTheHardware) {
  Tally tally;
  const long cases = NUXEXP_MODE_FREE_CASES;
  ComparePairs<Operation::kAdd>("pair +", cases, 0x50F7E01u, tally);
  ComparePairs<Operation::kSubtract>("pair -", cases, 0x50F7E02u, tally);
  ComparePairs<Operation::kMultiply>("pair *", cases / 4, 0x50F7E03u, tally);
  ComparePairs<Operation::kDivide>("pair /", cases / 4, 0x50F7E04u, tally);
  CompareLeastOfFourProducts(3 * cases, 0x50F7F00u, tally);
  std::printf("mode-free pair primitives: %ld cases compared with the hardware\n", tally.cases);
  EXPECT_EQ(tally.mismatches, 0) << tally.firstFew;
}

}  // namespace
