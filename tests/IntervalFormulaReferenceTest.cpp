// Differential test against the formulas written plainly (FormulaReference.h),
// on every input: reversed intervals, signed zeros, infinities, NaN,
// subnormals and DBL_MAX, as well as ordered finite ones. Every fast path of
// the operators and functions must give the formulas' bits for all of them,
// whatever mode was in force on entry, bare or under a guard, with the
// caller's flush bits set or not (the formulas keep subnormals); the
// rounded ones leave the thread
// rounding toward minus infinity, the exact ones leave the mode alone. The
// binary forms (x op y, with a double on either side) must give the compound
// operator's bits. A NaN bound matches any NaN: IEEE 754 leaves a NaN
// result's sign and payload open.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>

#include "DifferentialSupport.h"
#include "FormulaReference.h"
#include "NUXExpInternal/NUXExpGuardedInterval.h"
#include "NUXExpIntervalFunctions.h"

#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING) && defined(__x86_64__)
#include <xmmintrin.h>
#endif

#if !defined(NUXEXP_FORMULA_REFERENCE_CASES)
#define NUXEXP_FORMULA_REFERENCE_CASES 1048576
#endif

namespace {

using nuxexp_differential::AdversarialDouble;
using nuxexp_differential::AdversarialInterval;
using nuxexp_differential::Random;
using nuxexp_reference::Bounds;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMinSubnormal = 4.9406564584124654e-324;

// A bound aimed at what the guarantee leaves out half of the time, and at
// the adversarial finite values otherwise.
double AnyBound(Random& random) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double specials[] = {0.0,  -0.0,    kInf,     -kInf,         nan,
                             -nan, DBL_MAX, -DBL_MAX, kMinSubnormal, -kMinSubnormal,
                             1.0,  -1.0,    DBL_MIN,  -DBL_MIN};
  if (random.Coin()) return specials[random.Below(sizeof specials / sizeof specials[0])];
  return AdversarialDouble(random);
}

// Intervals of every shape: ordered finite ones, which the fast paths take,
// their reversals, pairs of equal magnitude, points, and any two bounds.
Bounds AnyInterval(Random& random) {
  switch (random.Below(6)) {
    case 0: {
      const NUXExpInterval ordered = AdversarialInterval(random);
      return {ordered.LowerBound(), ordered.UpperBound()};
    }
    case 1: {
      const NUXExpInterval ordered = AdversarialInterval(random);
      return {ordered.UpperBound(), ordered.LowerBound()};
    }
    case 2: {
      const double magnitude = AnyBound(random);
      return random.Coin() ? Bounds{-magnitude, magnitude} : Bounds{magnitude, -magnitude};
    }
    case 3: {
      const double point = AnyBound(random);
      return {point, point};
    }
    default:
      return {AnyBound(random), AnyBound(random)};
  }
}

bool IsOrderedFinite(Bounds z) {
  return std::isfinite(z.lower) && std::isfinite(z.upper) && z.lower <= z.upper;
}

bool SameBits(double a, double b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

enum class Operator {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kSquare,
  kSqrt,
  kNegate,
  kAbs,
  kMin,
  kMax,
  kHull
};

bool IsRounded(Operator op) { return op <= Operator::kSqrt; }
bool HasBinaryForms(Operator op) { return op <= Operator::kDivide; }
bool IsUnary(Operator op) {
  return op == Operator::kNegate || op == Operator::kAbs || op == Operator::kSquare ||
         op == Operator::kSqrt;
}

struct OperatorCase {
  Operator op;
  const char* name;
  const char* symbol;
};

void PrintTo(const OperatorCase& param, std::ostream* out) { *out << param.symbol; }

const OperatorCase kAllOperatorCases[] = {
    {Operator::kAdd, "Add", "+="},           {Operator::kSubtract, "Subtract", "-="},
    {Operator::kMultiply, "Multiply", "*="}, {Operator::kDivide, "Divide", "/="},
    {Operator::kSquare, "Square", "Square"}, {Operator::kSqrt, "Sqrt", "Sqrt"},
    {Operator::kNegate, "Negate", "-"},      {Operator::kAbs, "Abs", "Abs"},
    {Operator::kMin, "Min", "Min"},          {Operator::kMax, "Max", "Max"},
    {Operator::kHull, "Hull", "Hull"}};

using OperatorInFlushState = std::tuple<OperatorCase, Flush>;

std::string CaseName(const ::testing::TestParamInfo<OperatorInFlushState>& info) {
  return std::string(std::get<0>(info.param).name) + FlushSuffix(std::get<1>(info.param));
}

nuxexp_reference::Result Reference(Operator op, Bounds x, Bounds y) {
  switch (op) {
    case Operator::kAdd:
      return nuxexp_reference::Add(x, y);
    case Operator::kSubtract:
      return nuxexp_reference::Subtract(x, y);
    case Operator::kMultiply:
      return nuxexp_reference::Multiply(x, y);
    case Operator::kDivide:
      return nuxexp_reference::Divide(x, y);
    case Operator::kSquare:
      return nuxexp_reference::Square(x);
    case Operator::kSqrt:
      return nuxexp_reference::Sqrt(x);
    case Operator::kAbs:
      return nuxexp_reference::Abs(x);
    case Operator::kMin:
      return {nuxexp_reference::Min(x, y), 0};
    case Operator::kMax:
      return {nuxexp_reference::Max(x, y), 0};
    case Operator::kHull:
      return {nuxexp_reference::Hull(x, y), 0};
    case Operator::kNegate:
      break;
  }
  return {nuxexp_reference::Negate(x), 0};
}

NUXExpInterval Library(Operator op, Bounds xBounds, Bounds yBounds, bool selfAliased) {
  NUXExpInterval x(xBounds.lower, xBounds.upper);
  const NUXExpInterval y(yBounds.lower, yBounds.upper);
  const NUXExpInterval& operand = selfAliased ? x : y;
  switch (op) {
    case Operator::kAdd:
      return x += operand;
    case Operator::kSubtract:
      return x -= operand;
    case Operator::kMultiply:
      return x *= operand;
    case Operator::kDivide:
      return x /= operand;
    case Operator::kSquare:
      return Square(x);
    case Operator::kSqrt:
      return Sqrt(x);
    case Operator::kAbs:
      return Abs(x);
    case Operator::kMin:
      return Min(x, operand);
    case Operator::kMax:
      return Max(x, operand);
    case Operator::kHull:
      return Hull(x, operand);
    case Operator::kNegate:
      break;
  }
  return -x;
}

// The same on the numbers of the filter's second pass, which compute with
// the operators' own bound formulas inside the pass's state, without each
// operator's probe of the mode and flush test: they must give the same
// bits. The filter's formulas have no Hull: there, the interval's own.
NUXExpInterval Guarded(Operator op, Bounds xBounds, Bounds yBounds) {
  const NUXExpGuardedInterval x(NUXExpInterval(xBounds.lower, xBounds.upper));
  const NUXExpGuardedInterval y(NUXExpInterval(yBounds.lower, yBounds.upper));
  switch (op) {
    case Operator::kAdd:
      return (x + y).Interval();
    case Operator::kSubtract:
      return (x - y).Interval();
    case Operator::kMultiply:
      return (x * y).Interval();
    case Operator::kDivide:
      return (x / y).Interval();
    case Operator::kSquare:
      return Square(x).Interval();
    case Operator::kSqrt:
      return Sqrt(x).Interval();
    case Operator::kAbs:
      return Abs(x).Interval();
    case Operator::kMin:
      return Min(x, y).Interval();
    case Operator::kMax:
      return Max(x, y).Interval();
    case Operator::kHull:
      return Hull(x.Interval(), y.Interval());
    case Operator::kNegate:
      break;
  }
  return (-x).Interval();
}

// Guarded(op, x, y) inside the second pass's state, entered from `entryMode`
// with the caller's flush bits as `flush` says: its bounds, and what of the
// caller's state it did not give back (empty if nothing).
std::string CheckGuarded(Operator op, Bounds x, Bounds y, Mode entryMode, Flush flush,
                         NUXExpInterval& computed) {
  const CallerFlushBits caller(flush);
  SetModeDirectly(entryMode);
  {
    const NUXExpGuardedState state;
    computed = Guarded(op, x, y);
  }
  if (ModeInForce() != entryMode) return "the second pass left the mode elsewhere";
  if (!caller.Kept()) return "the second pass changed the caller's flush bits";
  return "";
}

// The binary forms of a rounded operator, written as a caller writes them:
// x op y, x op (double), (double) op y.
struct BinaryForms {
  NUXExpInterval both, doubleRight, doubleLeft;
};

BinaryForms Binary(Operator op, const NUXExpInterval& x, const NUXExpInterval& y, double d) {
  switch (op) {
    case Operator::kAdd:
      return {x + y, x + d, d + y};
    case Operator::kSubtract:
      return {x - y, x - d, d - y};
    case Operator::kMultiply:
      return {x * y, x * d, d * y};
    default:
      return {x / y, x / d, d / y};
  }
}

// Each binary form against the compound operator on the same operands, bit
// for bit, all with the caller's flush bits as `flush` says, and the mode
// and flush bits it leaves. Empty when all agree.
std::string CheckBinaryForms(Operator op, Bounds xBounds, Bounds yBounds, Mode entryMode,
                             Flush flush) {
  const NUXExpInterval x(xBounds.lower, xBounds.upper), y(yBounds.lower, yBounds.upper);
  const double d = yBounds.lower;
  const CallerFlushBits caller(flush);
  SetModeDirectly(entryMode);
  const BinaryForms forms = Binary(op, x, y, d);
  const Mode modeAfter = ModeInForce();
  const bool flushKept = caller.Kept();
  SetModeDirectly(entryMode);
  const NUXExpInterval both = Library(op, xBounds, yBounds, false);
  SetModeDirectly(entryMode);
  const NUXExpInterval doubleRight = Library(op, xBounds, {d, d}, false);
  SetModeDirectly(entryMode);
  const NUXExpInterval doubleLeft = Library(op, {d, d}, yBounds, false);
  const auto same = [](const NUXExpInterval& a, const NUXExpInterval& b) {
    return SameBits(a.LowerBound(), b.LowerBound()) && SameBits(a.UpperBound(), b.UpperBound());
  };
  if (modeAfter != NUXExpRounding::MinusInfinityMode) return "left the mode elsewhere";
  if (!flushKept) return "changed the caller's flush bits";
  if (!same(forms.both, both)) return "x op y differs from x op= y";
  if (!same(forms.doubleRight, doubleRight)) return "x op d differs from x op= [d, d]";
  if (!same(forms.doubleLeft, doubleLeft)) return "d op y differs from [d, d] op= y";
  return "";
}

int RowsOf(Operator op) {
  return op == Operator::kMultiply ? nuxexp_reference::kProductRows
         : op == Operator::kDivide ? nuxexp_reference::kQuotientRows
         : op == Operator::kAbs    ? nuxexp_reference::kAbsRows
         : op == Operator::kSquare ? nuxexp_reference::kSquareRows
         : op == Operator::kSqrt   ? nuxexp_reference::kSqrtRows
                                   : 1;
}

std::string RowName(Operator op, int row) {
  using nuxexp_reference::kSideNames;
  if (op == Operator::kMultiply) {
    return std::string("x ") + kSideNames[row / 3] + ", y " + kSideNames[row % 3];
  }
  if (op == Operator::kDivide) {
    if (row == 6) return "y straddling";
    return std::string("y ") + kSideNames[row / 3] + ", x " + kSideNames[row % 3];
  }
  if (op == Operator::kAbs || op == Operator::kSquare) return std::string("x ") + kSideNames[row];
  if (op == Operator::kSqrt) {
    const char* const names[] = {"upper below zero", "lower below zero", "both at or above zero"};
    return names[row];
  }
  return "the formula";
}

// The hardware's own rounding while the library computes. The mode-free
// back end's error-free transformations are made of plain arithmetic, exact
// only in round-to-nearest; where each instruction names its direction, the
// hardware's mode must not matter at all, and other code may leave it in
// any direction, through <cfenv> or by writing the control register itself.
enum class Hardware { kToNearest, kLeftAnywhereByOtherCode };

#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
// The hardware's rounding field written without <cfenv>: MXCSR bits 13-14
// (00 nearest, 01 down, 10 up, 11 toward zero), or RISC-V's frm (0 nearest,
// 1 toward zero, 2 down, 3 up), indexed by mode.
void SetHardwareModeInItsRegister(Mode mode) {
#if defined(__x86_64__)
  constexpr unsigned int kFieldOfMode[4] = {0, 3, 1, 2};
  _mm_setcsr((_mm_getcsr() & ~(3u << 13)) | (kFieldOfMode[mode] << 13));
#else
  constexpr unsigned long kFrmOfMode[4] = {0, 1, 2, 3};
  __asm__ volatile("fsrm %0" : : "r"(kFrmOfMode[mode]));
#endif
}
#endif

// Case `i`'s hardware mode: round-to-nearest, or each of the four in turn,
// set through <cfenv> and through the register alternately.
void SetHardwareModeForCase(Hardware hardware, long i) {
  if (hardware == Hardware::kToNearest) {
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    return;
  }
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
  const Mode mode = kAllModes[i % 4];
  if ((i / 4) % 2 == 0) {
    SetPlainArithmeticMode(mode);
  } else {
    SetHardwareModeInItsRegister(mode);
  }
#else
  (void)i;
#endif
}

class IntervalFormulaReferenceTest : public RoundingModeTest,
                                     public ::testing::WithParamInterface<OperatorInFlushState> {
 protected:
  void JudgeEveryInput(Hardware hardware);
};

void IntervalFormulaReferenceTest::JudgeEveryInput(Hardware hardware) {
  const OperatorCase param = std::get<0>(GetParam());
  const Flush flush = std::get<1>(GetParam());
  const long cases = NUXEXP_FORMULA_REFERENCE_CASES;
  Random random(0xF0A11000u + static_cast<unsigned>(param.op));
  long rowCounts[nuxexp_reference::kProductRows] = {};
  long mismatches = 0;
  // Of the mismatches on ordered finite operands, those narrower than the
  // formulas, which there give the tightest enclosure: they miss exact values.
  long wrongEnclosures = 0;
  std::string firstFew;
  for (long i = 0; i < cases; ++i) {
    const bool selfAliased = !IsUnary(param.op) && random.Below(16) == 0;
    const Bounds x = AnyInterval(random);
    const Bounds y = selfAliased ? x : AnyInterval(random);
    SetPlainArithmeticMode(NUXExpRounding::MinusInfinityMode);
    const nuxexp_reference::Result expected = Reference(param.op, x, y);
    SetHardwareModeForCase(hardware, i);
    ++rowCounts[expected.row];
    const bool orderedFinite = IsOrderedFinite(x) && IsOrderedFinite(y);
    const auto same = [&](const NUXExpInterval& computed) {
      return SameBits(computed.LowerBound(), expected.bounds.lower) &&
             SameBits(computed.UpperBound(), expected.bounds.upper);
    };
    const auto narrower = [&](const NUXExpInterval& computed) {
      return !(computed.LowerBound() <= expected.bounds.lower &&
               computed.UpperBound() >= expected.bounds.upper);
    };
    for (Mode entryMode : kAllModes) {
      const Mode modeWanted = IsRounded(param.op) ? NUXExpRounding::MinusInfinityMode : entryMode;
      const CallerCall<NUXExpInterval> made = CallAsCaller(
          flush, entryMode, modeWanted, [&] { return Library(param.op, x, y, selfAliased); });
      NUXExpInterval inSecondPass;
      const std::string secondPassFault =
          CheckGuarded(param.op, x, y, entryMode, flush, inSecondPass);
      const bool bareSame = same(made.bare), guardedSame = same(made.guarded);
      if (bareSame && guardedSame && same(inSecondPass) && made.controlFault.empty() &&
          secondPassFault.empty())
        continue;
      if (orderedFinite &&
          (narrower(made.bare) || narrower(made.guarded) || narrower(inSecondPass)))
        ++wrongEnclosures;
      const NUXExpInterval& computed = !bareSame      ? made.bare
                                       : !guardedSame ? made.guarded
                                                      : inSecondPass;
      const char* where = !bareSame ? "" : !guardedSame ? " under a guard" : " in the second pass";
      const std::string fault = !made.controlFault.empty() ? made.controlFault : secondPassFault;
      if (++mismatches > 10) continue;
      char line[512];
      std::snprintf(line, sizeof line,
                    "[%016" PRIx64 ", %016" PRIx64 "] %s [%016" PRIx64 ", %016" PRIx64
                    "]%s (%s) from %s, %s: got [%016" PRIx64 ", %016" PRIx64
                    "]%s, want [%016" PRIx64 ", %016" PRIx64 "]%s%s\n",
                    Bits(x.lower), Bits(x.upper), param.symbol, Bits(y.lower), Bits(y.upper),
                    selfAliased ? " (itself)" : "", RowName(param.op, expected.row).c_str(),
                    ModeName(entryMode), FlushName(FlushBitsOf(flush)), Bits(computed.LowerBound()),
                    Bits(computed.UpperBound()), where, Bits(expected.bounds.lower),
                    Bits(expected.bounds.upper), fault.empty() ? "" : "; ", fault.c_str());
      firstFew += line;
    }
    if (!HasBinaryForms(param.op) || selfAliased) continue;
    for (Mode entryMode : kAllModes) {
      const std::string fault = CheckBinaryForms(param.op, x, y, entryMode, flush);
      if (fault.empty()) continue;
      if (++mismatches > 10) continue;
      SetModeDirectly(NUXExpRounding::NearestMode);
      char line[256];
      std::snprintf(line, sizeof line,
                    "[%016" PRIx64 ", %016" PRIx64 "] %c [%016" PRIx64 ", %016" PRIx64
                    "] from %s, %s: %s\n",
                    Bits(x.lower), Bits(x.upper), param.symbol[0], Bits(y.lower), Bits(y.upper),
                    ModeName(entryMode), FlushName(FlushBitsOf(flush)), fault.c_str());
      firstFew += line;
    }
  }
  SetModeDirectly(NUXExpRounding::NearestMode);
  SetPlainArithmeticMode(NUXExpRounding::NearestMode);
  RecordProperty("cases", static_cast<int>(cases));
  EXPECT_EQ(mismatches, 0) << mismatches << " mismatches, " << wrongEnclosures
                           << " wrong enclosures, of " << cases
                           << " cases x 4 entry modes; first ones:\n"
                           << firstFew;
  // Every row of the sign table must have been judged, and often.
  for (int row = 0; row < RowsOf(param.op); ++row) {
    EXPECT_GE(rowCounts[row] * 64, cases)
        << "too few cases took the row " << RowName(param.op, row);
  }
}

TEST_P(IntervalFormulaReferenceTest, FormulaBitsOnEveryInputFromEveryEntryMode) {
  JudgeEveryInput(Hardware::kToNearest);
}

#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
TEST_P(IntervalFormulaReferenceTest, SameBitsWhereverOtherCodeLeftTheHardwareMode) {
  JudgeEveryInput(Hardware::kLeftAnywhereByOtherCode);
}
#endif

INSTANTIATE_TEST_SUITE_P(AllOperators, IntervalFormulaReferenceTest,
                         ::testing::Combine(::testing::ValuesIn(kAllOperatorCases),
                                            ::testing::ValuesIn(AllFlushStates())),
                         CaseName);

}  // namespace
