// Differential test against exact rational arithmetic (GMP): for ordered
// operands with finite bounds, every computed bound must be the tightest
// binary64 enclosure of the exact result, bit for bit, whatever mode was in
// force on entry.
#include <gmpxx.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "DifferentialSupport.h"

namespace {

using namespace nuxexp_differential;

// The largest double <= q; below -DBL_MAX that is -inf.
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

// Every corner is decided: rationals hold any sum, product and quotient of
// doubles exactly.
std::optional<double> RationalCorner(double a, double b, Operation operation, Direction direction) {
  mpq_class exact;
  switch (operation) {
    case Operation::kMultiply:
      exact = mpq_class(a) * mpq_class(b);
      break;
    case Operation::kDivide:
      exact = mpq_class(a) / mpq_class(b);
      break;
    default:
      exact = mpq_class(a) + mpq_class(b);
      break;
  }
  if (exact == 0) {
    return operation == Operation::kAdd ? ZeroSum(a, b, direction) : ZeroOfProduct(a, b);
  }
  return direction == Direction::kDown ? RoundDown(exact) : RoundUp(exact);
}

class IntervalDifferentialTest : public RoundingModeTest,
                                 public ::testing::WithParamInterface<Operation> {};

TEST_P(IntervalDifferentialTest, TightestEnclosureFromEveryEntryMode) {
  const Outcome outcome =
      RunDifferential(GetParam(), 0x5EED0000u + static_cast<unsigned>(GetParam()),
                      CasesPerOperation(), RationalCorner);
  EXPECT_EQ(outcome.checked, outcome.cases) << "the rational oracle decides every case";
  EXPECT_EQ(outcome.mismatches, 0)
      << "of " << outcome.cases << " cases x 4 entry modes; first ones:\n"
      << outcome.firstFew;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, IntervalDifferentialTest,
                         ::testing::Values(Operation::kAdd, Operation::kSubtract,
                                           Operation::kMultiply, Operation::kDivide),
                         OperationTestName);

}  // namespace
