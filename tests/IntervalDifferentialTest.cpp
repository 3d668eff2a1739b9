// Differential test against exact rational arithmetic (GMP): for ordered
// operands with finite bounds, every computed bound must be the tightest
// binary64 enclosure of the exact result, bit for bit, whatever mode was in
// force on entry.
#include <gmpxx.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "DifferentialSupport.h"
#include "NUXExpIntervalFunctions.h"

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

using SquareAndSqrtDifferentialTest = RoundingModeTest;

// The largest double whose square is at most q (q >= 0): the rounded-down
// root, checked by squaring exactly.
bool IsRootRoundedDown(double root, const mpq_class& q) {
  if (root < 0 || mpq_class(root) * mpq_class(root) > q) return false;
  const double next = std::nextafter(root, std::numeric_limits<double>::infinity());
  return std::isinf(next) || mpq_class(next) * mpq_class(next) > q;
}
bool IsRootRoundedUp(double root, const mpq_class& q) {
  if (std::isinf(root) || mpq_class(root) * mpq_class(root) < q) return false;
  if (root == 0) return true;
  const double previous = std::nextafter(root, 0.0);
  return mpq_class(previous) * mpq_class(previous) < q;
}

TEST_F(SquareAndSqrtDifferentialTest, TightestFromEveryEntryMode) {
  Random random(0x5C0A2Eu);
  long mismatches = 0;
  const long cases = CasesPerOperation();
  for (long i = 0; i < cases && mismatches < 10; ++i) {
    SetModeDirectly(NUXExpRounding::NearestMode);
    const NUXExpInterval x = AdversarialInterval(random);
    const double xl = x.LowerBound(), xu = x.UpperBound();
    // Squares: the least over the interval is 0 when it straddles zero.
    const mpq_class low = xl >= 0   ? mpq_class(xl) * mpq_class(xl)
                          : xu <= 0 ? mpq_class(xu) * mpq_class(xu)
                                    : mpq_class(0);
    const mpq_class high = std::max(mpq_class(xl) * mpq_class(xl), mpq_class(xu) * mpq_class(xu));
    const double squareLower = low == 0 ? 0.0 : RoundDown(low);
    const double squareUpper = high == 0 ? 0.0 : RoundUp(high);
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      const NUXExpInterval square = Square(x);
      const NUXExpInterval root = Sqrt(x);
      const Mode modeAfter = ModeInForce();
      SetModeDirectly(NUXExpRounding::NearestMode);
      bool good = modeAfter == NUXExpRounding::MinusInfinityMode &&
                  Bits(square.LowerBound()) == Bits(squareLower) &&
                  Bits(square.UpperBound()) == Bits(squareUpper);
      if (xu < 0) {
        good = good && std::isnan(root.LowerBound()) && std::isnan(root.UpperBound());
      } else {
        const double l = xl < 0 ? 0.0 : xl;
        const bool lowerGood = l == 0 ? Bits(root.LowerBound()) == Bits(l)
                                      : IsRootRoundedDown(root.LowerBound(), mpq_class(l));
        const bool upperGood = xu == 0 ? Bits(root.UpperBound()) == Bits(xu)
                                       : IsRootRoundedUp(root.UpperBound(), mpq_class(xu));
        good = good && lowerGood && upperGood;
      }
      if (good) continue;
      ++mismatches;
      ADD_FAILURE() << std::hexfloat << "[" << xl << ", " << xu << "] from " << ModeName(entryMode)
                    << ": square [" << square.LowerBound() << ", " << square.UpperBound()
                    << "], want [" << squareLower << ", " << squareUpper << "]; sqrt ["
                    << root.LowerBound() << ", " << root.UpperBound() << "]";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllOperations, IntervalDifferentialTest,
                         ::testing::Values(Operation::kAdd, Operation::kSubtract,
                                           Operation::kMultiply, Operation::kDivide),
                         OperationTestName);

}  // namespace
