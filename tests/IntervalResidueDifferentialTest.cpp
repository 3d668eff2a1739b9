// Differential test without GMP, for every platform: error-free
// transformations give, in round-to-nearest, the exact residue of a sum, a
// product or a quotient of doubles, and its sign says which way the exact
// value lies from the nearest double, which is all that directed rounding
// needs. Exact away from underflow and from operands large enough to
// overflow a split; cases outside that range are skipped, not guessed.
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "DifferentialSupport.h"

namespace {

using namespace nuxexp_differential;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Below this magnitude partial products or residues could underflow.
constexpr double kSmallest = 0x1p-960;
// Above this, Veltkamp's split overflows.
constexpr double kLargest = 0x1p995;
// Above this, the high halves' product in Dekker's method can round past
// DBL_MAX although the exact product does not.
constexpr double kLargestResult = 0x1p1020;

struct Nearest {
  double value;     // the sum, product or quotient rounded to nearest
  int residueSign;  // sign of (exact - value)
};

int SignOf(double v) { return (v > 0) - (v < 0); }

// Knuth's TwoSum: s + e == a + b exactly, for any finite a, b whose rounded
// sum does not overflow.
Nearest SumOf(double a, double b) {
  const double s = a + b;
  const double bVirtual = s - a;
  const double e = (a - (s - bVirtual)) + (b - bVirtual);
  return {s, SignOf(e)};
}

// Veltkamp's split and Dekker's product: hi + lo == a * b exactly.
void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

double ProductResidue(double a, double b, double p) {
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

bool InSplitRange(double v) { return std::fabs(v) >= kSmallest && std::fabs(v) <= kLargest; }

std::optional<Nearest> ProductOf(double a, double b) {
  const double p = a * b;
  if (std::isinf(p)) return Nearest{p, 0};
  if (!InSplitRange(a) || !InSplitRange(b) || std::fabs(p) < kSmallest ||
      std::fabs(p) > kLargestResult) {
    return std::nullopt;
  }
  return Nearest{p, SignOf(ProductResidue(a, b, p))};
}

// q = a / b rounded; a - q * b is then a double, computed exactly from
// Dekker's product, and the exact quotient lies on the side of
// sign(a - q b) * sign(b).
std::optional<Nearest> QuotientOf(double a, double b) {
  const double q = a / b;
  if (std::isinf(q)) return Nearest{q, 0};
  if (!InSplitRange(a) || !InSplitRange(b) || !InSplitRange(q) || std::fabs(a) > kLargestResult) {
    return std::nullopt;
  }
  const double ph = q * b;
  const double pl = ProductResidue(q, b, ph);
  const double remainder = (a - ph) - pl;
  return Nearest{q, SignOf(remainder) * SignOf(b)};
}

// Directed rounding from the nearest value and the residue's sign. An
// infinite nearest value means the exact one lies beyond DBL_MAX.
double Directed(const Nearest& n, Direction direction) {
  if (n.value == kInf) return direction == Direction::kDown ? DBL_MAX : kInf;
  if (n.value == -kInf) return direction == Direction::kDown ? -kInf : -DBL_MAX;
  if (direction == Direction::kDown && n.residueSign < 0) return std::nextafter(n.value, -kInf);
  if (direction == Direction::kUp && n.residueSign > 0) return std::nextafter(n.value, kInf);
  return n.value;
}

std::optional<double> ResidueCorner(double a, double b, Operation operation, Direction direction) {
  if (operation == Operation::kAdd) {
    const Nearest sum = SumOf(a, b);
    if (sum.value == 0.0) return ZeroSum(a, b, direction);  // sums never underflow
    return Directed(sum, direction);
  }
  if (a == 0.0) return ZeroOfProduct(a, b);
  if (operation == Operation::kMultiply && b == 0.0) return ZeroOfProduct(a, b);
  const std::optional<Nearest> nearest =
      operation == Operation::kMultiply ? ProductOf(a, b) : QuotientOf(a, b);
  if (!nearest) return std::nullopt;
  return Directed(*nearest, direction);
}

class IntervalResidueDifferentialTest
    : public RoundingModeTest,
      public ::testing::WithParamInterface<OperationInFlushState> {};

TEST_P(IntervalResidueDifferentialTest, TightestEnclosureWhereResiduesAreExact) {
  const auto [operation, flush] = GetParam();
  const Outcome outcome =
      RunDifferential(operation, flush, 0xE5F00000u + static_cast<unsigned>(operation),
                      CasesPerOperation(), ResidueCorner);
  RecordProperty("cases", static_cast<int>(outcome.cases));
  RecordProperty("checked", static_cast<int>(outcome.checked));
  // Sums are always decided; products and quotients lose the cases with an
  // operand or result near either end of the exponent range (about two
  // thirds of the adversarial ones, which aim there on purpose).
  EXPECT_GE(outcome.checked * 4, outcome.cases) << "the oracle decided too few cases";
  EXPECT_EQ(outcome.mismatches, 0) << outcome.Summary() << " of " << outcome.checked
                                   << " decided cases x 4 entry modes; first ones:\n"
                                   << outcome.firstFew;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, IntervalResidueDifferentialTest,
                         AllOperationsInAllFlushStates(), OperationTestName);

}  // namespace
