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
                                 public ::testing::WithParamInterface<OperationInFlushState> {};

TEST_P(IntervalDifferentialTest, TightestEnclosureFromEveryEntryMode) {
  const auto [operation, flush] = GetParam();
  const Outcome outcome =
      RunDifferential(operation, flush, 0x5EED0000u + static_cast<unsigned>(operation),
                      CasesPerOperation(), RationalCorner);
  EXPECT_EQ(outcome.checked, outcome.cases) << "the rational oracle decides every case";
  EXPECT_EQ(outcome.mismatches, 0)
      << outcome.Summary() << " of " << outcome.cases << " cases x 4 entry modes; first ones:\n"
      << outcome.firstFew;
}

class SquareAndSqrtDifferentialTest : public RoundingModeTest,
                                      public ::testing::WithParamInterface<Flush> {};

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

struct SquareAndRoot {
  NUXExpInterval square, root;
};

TEST_P(SquareAndSqrtDifferentialTest, TightestFromEveryEntryMode) {
  const Flush flush = GetParam();
  Random random(0x5C0A2Eu);
  long mismatches = 0, wrongEnclosures = 0;
  const long cases = CasesPerOperation();
  for (long i = 0; i < cases; ++i) {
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
    const double l = xl < 0 ? 0.0 : xl;
    // Tightest, and, when not, whether it still holds the exact values.
    const auto judge = [&](const SquareAndRoot& got, bool& encloses) {
      const NUXExpInterval &square = got.square, &root = got.root;
      encloses = square.LowerBound() <= squareLower && square.UpperBound() >= squareUpper;
      bool good = Bits(square.LowerBound()) == Bits(squareLower) &&
                  Bits(square.UpperBound()) == Bits(squareUpper);
      if (xu < 0) return good && std::isnan(root.LowerBound()) && std::isnan(root.UpperBound());
      const double rl = root.LowerBound(), ru = root.UpperBound();
      encloses = encloses && rl >= 0 && mpq_class(rl) * mpq_class(rl) <= mpq_class(l) &&
                 !std::isnan(ru) &&
                 (std::isinf(ru) || mpq_class(ru) * mpq_class(ru) >= mpq_class(xu));
      const bool lowerGood = l == 0 ? Bits(rl) == Bits(l) : IsRootRoundedDown(rl, mpq_class(l));
      const bool upperGood = xu == 0 ? Bits(ru) == Bits(xu) : IsRootRoundedUp(ru, mpq_class(xu));
      return good && lowerGood && upperGood;
    };
    for (Mode entryMode : kAllModes) {
      const CallerCall<SquareAndRoot> made =
          CallAsCaller(flush, entryMode, NUXExpRounding::MinusInfinityMode, [&] {
            return SquareAndRoot{Square(x), Sqrt(x)};
          });
      SetModeDirectly(NUXExpRounding::NearestMode);
      bool bareEncloses = true, guardedEncloses = true;
      const bool bareGood = judge(made.bare, bareEncloses);
      const bool guardedGood = judge(made.guarded, guardedEncloses);
      if (bareGood && guardedGood && made.controlFault.empty()) continue;
      ++mismatches;
      if (!bareEncloses || !guardedEncloses) ++wrongEnclosures;
      if (mismatches > 10) continue;
      const SquareAndRoot& got = bareGood ? made.guarded : made.bare;
      ADD_FAILURE() << std::hexfloat << "[" << xl << ", " << xu << "] from " << ModeName(entryMode)
                    << ", " << FlushName(FlushBitsOf(flush)) << (bareGood ? " under a guard" : "")
                    << ": square [" << got.square.LowerBound() << ", " << got.square.UpperBound()
                    << "], want [" << squareLower << ", " << squareUpper << "]; sqrt ["
                    << got.root.LowerBound() << ", " << got.root.UpperBound() << "]"
                    << (made.controlFault.empty() ? "" : "; ") << made.controlFault;
    }
  }
  EXPECT_EQ(mismatches, 0) << mismatches << " mismatches, " << wrongEnclosures
                           << " wrong enclosures, of " << cases << " cases x 4 entry modes";
}

INSTANTIATE_TEST_SUITE_P(AllOperations, IntervalDifferentialTest, AllOperationsInAllFlushStates(),
                         OperationTestName);

INSTANTIATE_TEST_SUITE_P(CallerFlushStates, SquareAndSqrtDifferentialTest,
                         ::testing::ValuesIn(AllFlushStates()), FlushTestName);

}  // namespace
