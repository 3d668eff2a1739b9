// The status flags of every operation against those of the rounded
// operations that its formulas form, computed plainly (FormulaReference.h)
// on the same doubles: an operation may raise overflow, underflow, division
// by zero or invalid only where those raise it too. A corner that the sign
// table does not form, a test of the operands' order, the probe of the
// rounding mode or an error-free transformation of the mode-free back end
// must stay silent. The inexact flag is raised by nearly every interval
// operation and is not judged.
//
// Then the same with those four traps unmasked (glibc's feenableexcept),
// where a false flag is a SIGFPE that ends the caller's program: no
// operation whose formed operations do not trap may trap. A trapped
// underflow is signalled on a tiny result even where it is exact, so the
// reference is run trapped too.
//
// Operands whose bounds hold a NaN are judged apart from all others: a NaN
// passes through the formed operations quietly.
#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DifferentialSupport.h"
#include "FilterFormulas.h"
#include "FormulaReference.h"
#include "NUXExpFilter.h"
#include "NUXExpIntervalFunctions.h"

#include "TrapSupport.h"

#if !defined(NUXEXP_STATUS_FLAG_CASES)
#define NUXEXP_STATUS_FLAG_CASES 16384
#endif

namespace {

#if !defined(FE_OVERFLOW) || !defined(FE_UNDERFLOW) || !defined(FE_DIVBYZERO) || \
    !defined(FE_INVALID)

// WebAssembly's C libraries define no status flags: nothing to observe.
TEST(IntervalStatusFlagsTest, NeedsTheStatusFlags) {
  GTEST_SKIP() << "this target's <cfenv> has no status flags";
}

#else

using nuxexp_differential::AdversarialDouble;
using nuxexp_differential::AdversarialInterval;
using nuxexp_differential::Random;
using nuxexp_reference::Bounds;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct JudgedFlag {
  int flag;
  const char* name;
};
constexpr JudgedFlag kJudgedFlags[] = {{FE_OVERFLOW, "overflow"},
                                       {FE_UNDERFLOW, "underflow"},
                                       {FE_DIVBYZERO, "division by zero"},
                                       {FE_INVALID, "invalid"}};
constexpr int kJudged = FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID;
// The traps unmasked. The mode-free back end computes the exact error of
// each rounding, which can be an exact subnormal where the result is not;
// a trapped underflow is signalled on a tiny result even where it is exact,
// so there the underflow trap stays masked (its flag, raised only where
// inexact, is judged).
#if defined(NUXEXP_TEST_TRAPS)
#if defined(NUXEXP_SOFT_ROUNDING) && !defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
constexpr int kTrapped = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
#else
constexpr int kTrapped = kJudged;
#endif
#endif

std::string FlagNames(int flags) {
  std::string names;
  for (const JudgedFlag& judged : kJudgedFlags) {
    if ((flags & judged.flag) == 0) continue;
    names += names.empty() ? "" : ", ";
    names += judged.name;
  }
  return names.empty() ? "none" : names;
}

// The judged flags that `operation` raises, from none. The operands are
// read through volatile loads inside it and its results stored through
// volatile stores, so that the compiler can move none of its arithmetic
// across the two calls.
template <typename Operation>
int FlagsOf(const Operation& operation) {
  std::feclearexcept(kJudged);
  operation();
  return std::fetestexcept(kJudged);
}

volatile double sink[2];
void Keep(double lower, double upper) {
  sink[0] = lower;
  sink[1] = upper;
}
void Keep(const NUXExpInterval& z) { Keep(z.LowerBound(), z.UpperBound()); }
void Keep(const Bounds& z) { Keep(z.lower, z.upper); }
void Keep(bool value) { Keep(value ? 1.0 : 0.0, 0.0); }
void Keep(NUXExpSign_t sign) { Keep(static_cast<double>(sign), 0.0); }

NUXExpInterval IntervalOf(const Bounds& z) {
  return NUXExpInterval(Opaque(z.lower), Opaque(z.upper));
}

bool HasNaN(const Bounds& z) { return std::isnan(z.lower) || std::isnan(z.upper); }

// ---- Traps ----------------------------------------------------------------

#if defined(NUXEXP_TEST_TRAPS)
using nuxexp_traps::TrapName;

// The judged flag of a trap, or 0 for another one.
int FlagOfTrap(int code) {
  for (const JudgedFlag& judged : kJudgedFlags) {
    if (std::string(TrapName(code)) == judged.name) return judged.flag;
  }
  return 0;
}

// The SIGFPE that `operation` raised with the judged traps unmasked (its
// si_code), or 0. Afterwards the traps are masked and the flags clear.
template <typename Operation>
int TrapOf(const Operation& operation) {
  return nuxexp_traps::TrapOf(kTrapped, operation);
}

// The handler for one test, and whether this processor traps at all.
class TrapScope : public nuxexp_traps::TrapScope {
 public:
  TrapScope() : nuxexp_traps::TrapScope(kTrapped) {}
};
#endif

// ---- The tally ------------------------------------------------------------

enum class Judge { kFlags, kTraps };

// Calls judged, and those that raised a flag (or trapped) beyond the
// reference, counted per flag, with the first few described.
class Tally {
 public:
  // JudgeFlags or, where the trap tests run, JudgeTraps.
  template <typename Library, typename Reference, typename Describe>
  void JudgeBy(Judge judge, const Library& library, const Reference& reference,
               const Describe& describe) {
    if (judge == Judge::kFlags) {
      JudgeFlags(library, reference, describe);
    } else {
#if defined(NUXEXP_TEST_TRAPS)
      JudgeTraps(library, reference, describe);
#endif
    }
  }

  // The library's `operation` from every entry mode against `reference`
  // rounding down plainly; `describe` names the operands.
  template <typename Library, typename Reference, typename Describe>
  void JudgeFlags(const Library& library, const Reference& reference, const Describe& describe) {
    SetPlainArithmeticMode(NUXExpRounding::MinusInfinityMode);
    const int wanted = FlagsOf(reference);
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      const int raised = FlagsOf(library);
      SetModeDirectly(NUXExpRounding::NearestMode);
      ++calls_;
      const int beyond = raised & ~wanted;
      if (beyond == 0) continue;
      Note(beyond, describe(), entryMode,
           "raised " + FlagNames(raised) + ", the reference " + FlagNames(wanted));
    }
  }

#if defined(NUXEXP_TEST_TRAPS)
  // The same with the traps unmasked, where the reference does not trap.
  template <typename Library, typename Reference, typename Describe>
  void JudgeTraps(const Library& library, const Reference& reference, const Describe& describe) {
    SetPlainArithmeticMode(NUXExpRounding::MinusInfinityMode);
    const int referenceTrap = TrapOf(reference);
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    if (referenceTrap != 0) return;
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      const int trap = TrapOf(library);
      SetModeDirectly(NUXExpRounding::NearestMode);
      ++calls_;
      if (trap == 0) continue;
      Note(FlagOfTrap(trap), describe(), entryMode, std::string("SIGFPE: ") + TrapName(trap));
    }
  }
#endif

  long Faults() const { return faults_; }

  std::string Summary() const {
    std::string text = std::to_string(faults_) + " of " + std::to_string(calls_) + " calls (";
    for (std::size_t i = 0; i < std::size(kJudgedFlags); ++i) {
      text += std::string(i == 0 ? "" : ", ") + kJudgedFlags[i].name + " " +
              std::to_string(perFlag_[i]);
    }
    return text + "); the first of each flag:\n" + firstFew_;
  }

 private:
  // Counted per flag beyond the reference's; the first three operands that
  // raise each are described, from the first entry mode that raises it.
  void Note(int beyond, const std::string& operands, Mode entryMode, const std::string& what) {
    ++faults_;
    bool describe = operands != lastDescribed_;
    for (std::size_t i = 0; i < std::size(kJudgedFlags); ++i) {
      if ((beyond & kJudgedFlags[i].flag) == 0) continue;
      ++perFlag_[i];
      if (!describe || ++describedPerFlag_[i] > 3) continue;
      describe = false;
      lastDescribed_ = operands;
      firstFew_ += operands + " from " + ModeName(entryMode) + ": " + what + "\n";
    }
  }

  long calls_ = 0;
  long faults_ = 0;
  long perFlag_[std::size(kJudgedFlags)] = {};
  long describedPerFlag_[std::size(kJudgedFlags)] = {};
  std::string firstFew_;
  std::string lastDescribed_;
};

std::string Text(const Bounds& z) {
  char text[64];
  std::snprintf(text, sizeof text, "[%a, %a]", z.lower, z.upper);
  return text;
}

// ---- Operands ---------------------------------------------------------------

// Magnitudes where an operation's flags go wrong: zero, the subnormal and
// normal edges, what squares to around the least normal and the greatest
// double, DBL_MAX and its neighbourhood, infinity; and a few ordinary ones.
constexpr double kMagnitudes[] = {0.0,      0x1p-1074, DBL_MIN, 0x1.0000000000001p-1022,
                                  0x1p-537, 0.5,       3.0,     0x1.fffffffffffffp511,
                                  0x1p512,  1e308,     DBL_MAX, kInf};

// Every ordered interval of two signed magnitudes, the points among them,
// their reversals through zero, signed zeros both ways, and NaN beside
// zero, an ordinary bound, DBL_MAX and infinity on either side.
const std::vector<Bounds>& TableIntervals() {
  static const std::vector<Bounds> intervals = [] {
    std::vector<Bounds> all = {{-0.0, 0.0}, {0.0, -0.0}, {kNaN, kNaN}};
    for (double m : kMagnitudes) {
      all.push_back({m, m});
      all.push_back({-m, -m});
      if (m != 0) {
        all.push_back({-m, m});
        all.push_back({m, -m});
      }
      if (m == 0 || m == 3.0 || m == DBL_MAX || m == kInf) {
        for (double bound : {m, -m}) {
          all.push_back({kNaN, bound});
          all.push_back({bound, kNaN});
        }
      }
      for (double n : kMagnitudes) {
        if (!(m < n)) continue;
        all.push_back({m, n});
        all.push_back({-n, -m});
        all.push_back({-m, n});
        all.push_back({-n, m});
      }
    }
    return all;
  }();
  return intervals;
}

enum class Group { kNumbers, kNaNBounds };

bool InGroup(Group group, bool hasNaN) { return hasNaN == (group == Group::kNaNBounds); }

const char* GroupName(Group group) { return group == Group::kNumbers ? "Numbers" : "NaNBounds"; }

// ---- The operations -----------------------------------------------------------

enum class Operator {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kNegate,
  kSquare,
  kSqrt,
  kAbs,
  kMin,
  kMax,
  kHull,
  kSign,
  kIsPositive,
  kIsNegative,
  kIsZero
};

// How a rounded operator is written: x op= y, x op y, x op (double),
// (double) op y. The double is the lower bound of its operand.
enum class Form { kCompound, kBinary, kDoubleRight, kDoubleLeft };

struct OperationCase {
  Operator op;
  Form form;
  std::string name;
};

void PrintTo(const OperationCase& param, std::ostream* out) { *out << param.name; }

bool IsArithmetic(Operator op) { return op <= Operator::kDivide; }
bool IsBinary(Operator op) {
  return IsArithmetic(op) || op == Operator::kMin || op == Operator::kMax || op == Operator::kHull;
}

std::vector<OperationCase> AllOperations() {
  const char* const arithmetic[] = {"Add", "Subtract", "Multiply", "Divide"};
  const char* const forms[] = {"Assign", "", "DoubleRight", "DoubleLeft"};
  const char* const others[] = {"Negate", "Square", "Sqrt",       "Abs",        "Min",   "Max",
                                "Hull",   "Sign",   "IsPositive", "IsNegative", "IsZero"};
  std::vector<OperationCase> all;
  for (int op = 0; op < 4; ++op) {
    for (int form = 0; form < 4; ++form) {
      all.push_back({static_cast<Operator>(op), static_cast<Form>(form),
                     std::string(arithmetic[op]) + forms[form]});
    }
  }
  for (int op = 4; op <= static_cast<int>(Operator::kIsZero); ++op) {
    all.push_back({static_cast<Operator>(op), Form::kCompound, others[op - 4]});
  }
  return all;
}

// The operands that an operation in a form takes: a double operand is the
// point of its lower bound.
std::pair<Bounds, Bounds> OperandsOf(Form form, Bounds x, Bounds y) {
  if (form == Form::kDoubleRight) y = {y.lower, y.lower};
  if (form == Form::kDoubleLeft) x = {x.lower, x.lower};
  return {x, y};
}

void RunLibrary(Operator op, Form form, const Bounds& xBounds, const Bounds& yBounds) {
  NUXExpInterval x = IntervalOf(xBounds);
  const NUXExpInterval y = IntervalOf(yBounds);
  const double xd = Opaque(xBounds.lower), yd = Opaque(yBounds.lower);
  const auto in = [form](auto compound, auto binary, auto right, auto left) {
    return form == Form::kCompound      ? compound()
           : form == Form::kBinary      ? binary()
           : form == Form::kDoubleRight ? right()
                                        : left();
  };
  switch (op) {
    case Operator::kAdd:
      return Keep(in([&] { return x += y; }, [&] { return x + y; }, [&] { return x + yd; },
                     [&] { return xd + y; }));
    case Operator::kSubtract:
      return Keep(in([&] { return x -= y; }, [&] { return x - y; }, [&] { return x - yd; },
                     [&] { return xd - y; }));
    case Operator::kMultiply:
      return Keep(in([&] { return x *= y; }, [&] { return x * y; }, [&] { return x * yd; },
                     [&] { return xd * y; }));
    case Operator::kDivide:
      return Keep(in([&] { return x /= y; }, [&] { return x / y; }, [&] { return x / yd; },
                     [&] { return xd / y; }));
    case Operator::kNegate:
      return Keep(-x);
    case Operator::kSquare:
      return Keep(Square(x));
    case Operator::kSqrt:
      return Keep(Sqrt(x));
    case Operator::kAbs:
      return Keep(Abs(x));
    case Operator::kMin:
      return Keep(Min(x, y));
    case Operator::kMax:
      return Keep(Max(x, y));
    case Operator::kHull:
      return Keep(Hull(x, y));
    case Operator::kSign:
      return Keep(x.Sign());
    case Operator::kIsPositive:
      return Keep(x.IsPositive());
    case Operator::kIsNegative:
      return Keep(x.IsNegative());
    case Operator::kIsZero:
      return Keep(x.IsZero());
  }
}

// The operations that the formulas form, and nothing else: the queries
// and the exact functions form none.
void RunReference(Operator op, const Bounds& x, const Bounds& y) {
  switch (op) {
    case Operator::kAdd:
      return Keep(nuxexp_reference::Add(x, y).bounds);
    case Operator::kSubtract:
      return Keep(nuxexp_reference::Subtract(x, y).bounds);
    case Operator::kMultiply:
      return Keep(nuxexp_reference::Multiply(x, y).bounds);
    case Operator::kDivide:
      return Keep(nuxexp_reference::Divide(x, y).bounds);
    case Operator::kSquare:
      return Keep(nuxexp_reference::Square(x).bounds);
    case Operator::kSqrt:
      return Keep(nuxexp_reference::Sqrt(x).bounds);
    default:
      return;
  }
}

const char* Symbol(Operator op) {
  const char* const symbols[] = {"+",      "-",    "*",          "/",          "-",
                                 "Square", "Sqrt", "Abs",        "Min",        "Max",
                                 "Hull",   "Sign", "IsPositive", "IsNegative", "IsZero"};
  return symbols[static_cast<int>(op)];
}

class IntervalStatusFlagsTest
    : public RoundingModeTest,
      public ::testing::WithParamInterface<std::tuple<OperationCase, Group> > {
 protected:
  // Every table interval (with every other for a binary operation) and,
  // for numbers, random ordered ones, in the group of the test.
  Tally Run(Judge judge, long randomCases) {
    const OperationCase& param = std::get<0>(GetParam());
    const Group group = std::get<1>(GetParam());
    Tally tally;
    const auto one = [&](const Bounds& xGiven, const Bounds& yGiven) {
      // Named, not bound: a lambda cannot capture a structured binding in
      // C++17.
      const std::pair<Bounds, Bounds> operands = OperandsOf(param.form, xGiven, yGiven);
      const Bounds x = operands.first, y = operands.second;
      if (!InGroup(group, HasNaN(x) || (IsBinary(param.op) && HasNaN(y)))) return;
      const auto library = [&] { RunLibrary(param.op, param.form, x, y); };
      const auto reference = [&] { RunReference(param.op, x, y); };
      const auto describe = [&] {
        return IsBinary(param.op)
                   ? Text(x) + " " + Symbol(param.op) + " " + Text(y) + " (" + param.name + ")"
                   : std::string(Symbol(param.op)) + " " + Text(x);
      };
      tally.JudgeBy(judge, library, reference, describe);
    };
    const std::vector<Bounds>& table = TableIntervals();
    for (const Bounds& x : table) {
      if (!IsBinary(param.op)) {
        one(x, x);
        continue;
      }
      for (const Bounds& y : table) one(x, y);
    }
    Random random(0x57A7F1A6u + 16u * static_cast<unsigned>(param.op) +
                  static_cast<unsigned>(param.form));
    for (long i = 0; group == Group::kNumbers && i < randomCases; ++i) {
      SetPlainArithmeticMode(NUXExpRounding::NearestMode);
      const NUXExpInterval x = AdversarialInterval(random), y = AdversarialInterval(random);
      one({x.LowerBound(), x.UpperBound()}, {y.LowerBound(), y.UpperBound()});
    }
    return tally;
  }
};

TEST_P(IntervalStatusFlagsTest, NoFlagBeyondTheFormedOperations) {
  const Tally tally = Run(Judge::kFlags, NUXEXP_STATUS_FLAG_CASES);
  EXPECT_EQ(tally.Faults(), 0) << tally.Summary();
}

TEST_P(IntervalStatusFlagsTest, NoTrapWhereTheFormedOperationsTrapNot) {
#if defined(NUXEXP_TEST_TRAPS)
  const TrapScope scope;
  if (!scope.Available()) GTEST_SKIP() << "this processor does not trap";
  const Tally tally = Run(Judge::kTraps, 0);
  EXPECT_EQ(tally.Faults(), 0) << tally.Summary();
#else
  GTEST_SKIP() << "no feenableexcept here";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    AllOperations, IntervalStatusFlagsTest,
    ::testing::Combine(::testing::ValuesIn(AllOperations()),
                       ::testing::Values(Group::kNumbers, Group::kNaNBounds)),
    [](const ::testing::TestParamInfo<std::tuple<OperationCase, Group> >& info) {
      return std::get<0>(info.param).name + "_" + GroupName(std::get<1>(info.param));
    });

// ---- The rounding guard and the mode setters ---------------------------------

// They form no rounded operation: from every entry mode, they raise no
// judged flag and trap not.
struct ModeAction {
  const char* name;
  void (*run)();
};

const ModeAction kModeActions[] = {
    {"a guard made and destroyed", [] { const NUXExpRounding guard; }},
    {"a guard copied and assigned",
     [] {
       const NUXExpRounding guard;
       NUXExpRounding copy(guard);
       copy = guard;
     }},
    {"ResetOriginalMode after a switch",
     [] {
       NUXExpRounding guard;
       NUXExpRounding::SetPlusInfinityMode();
       guard.ResetOriginalMode();
     }},
    {"SetNearestMode", NUXExpRounding::SetNearestMode},
    {"SetTowardZeroMode", NUXExpRounding::SetTowardZeroMode},
    {"SetMinusInfinityMode", NUXExpRounding::SetMinusInfinityMode},
    {"SetPlusInfinityMode", NUXExpRounding::SetPlusInfinityMode},
};

class RoundingStatusFlagsTest : public RoundingModeTest {
 protected:
  Tally Run(Judge judge) {
    Tally tally;
    for (const ModeAction& action : kModeActions) {
      const auto reference = [] {};
      const auto describe = [&] { return std::string(action.name); };
      if (judge == Judge::kFlags) {
        tally.JudgeFlags(action.run, reference, describe);
      } else {
#if defined(NUXEXP_TEST_TRAPS)
        tally.JudgeTraps(action.run, reference, describe);
#endif
      }
    }
    return tally;
  }
};

TEST_F(RoundingStatusFlagsTest, GuardAndSettersRaiseNoFlag) {
  const Tally tally = Run(Judge::kFlags);
  EXPECT_EQ(tally.Faults(), 0) << tally.Summary();
}

TEST_F(RoundingStatusFlagsTest, GuardAndSettersTrapNot) {
#if defined(NUXEXP_TEST_TRAPS)
  const TrapScope scope;
  if (!scope.Available()) GTEST_SKIP() << "this processor does not trap";
  const Tally tally = Run(Judge::kTraps);
  EXPECT_EQ(tally.Faults(), 0) << tally.Summary();
#else
  GTEST_SKIP() << "no feenableexcept here";
#endif
}

// ---- The filter -------------------------------------------------------------

// The formula's reference: the same formula on the interval operations
// written plainly, whose flags are those of the operations that their
// tables form. A double in the formula is its point.
namespace plain {
struct Number {
  // Implicit, as NUXExpInterval's constructor from a double is.
  Number(double point) : bounds{point, point} {}
  Number(Bounds b) : bounds(b) {}
  Bounds bounds;
};
Number operator+(const Number& x, const Number& y) {
  return nuxexp_reference::Add(x.bounds, y.bounds).bounds;
}
Number operator-(const Number& x, const Number& y) {
  return nuxexp_reference::Subtract(x.bounds, y.bounds).bounds;
}
Number operator*(const Number& x, const Number& y) {
  return nuxexp_reference::Multiply(x.bounds, y.bounds).bounds;
}
Number operator/(const Number& x, const Number& y) {
  return nuxexp_reference::Divide(x.bounds, y.bounds).bounds;
}
Number operator-(const Number& x) { return nuxexp_reference::Negate(x.bounds); }
Number Square(const Number& x) { return nuxexp_reference::Square(x.bounds).bounds; }
Number Sqrt(const Number& x) { return nuxexp_reference::Sqrt(x.bounds).bounds; }
Number Abs(const Number& x) { return nuxexp_reference::Abs(x.bounds).bounds; }
Number Min(const Number& x, const Number& y) { return nuxexp_reference::Min(x.bounds, y.bounds); }
Number Max(const Number& x, const Number& y) { return nuxexp_reference::Max(x.bounds, y.bounds); }
}  // namespace plain

// The filter is judged inside the range its first pass decides: zeros,
// and magnitudes from 2^-100 to 2^100, in range for every formula of the
// table. Beyond it the first pass, which computes before it knows, may
// raise overflow (and invalid from the infinities that follow) where the
// formula on intervals does not, and with a subnormal argument underflow,
// before it hands the formula to the intervals.
bool InFilterRange(double a) {
  return a == 0.0 || (std::fabs(a) >= 0x1p-100 && std::fabs(a) <= 0x1p100);
}

// Arguments where a filter's own arithmetic goes wrong: the table's
// magnitudes with both signs (NaN for its group), and adversarial doubles,
// all in the range.
double FilterArgument(Random& random, Group group) {
  const std::size_t count = std::size(kMagnitudes);
  if (group == Group::kNaNBounds && random.Below(4) == 0) return kNaN;
  double a;
  do {
    if (random.Coin()) {
      const double m = kMagnitudes[random.Below(count)];
      a = random.Coin() ? -m : m;
    } else {
      a = AdversarialDouble(random);
    }
  } while (!InFilterRange(a));
  return a;
}

template <std::size_t count, typename Formula>
Tally JudgeFormula(const Formula& formula, Group group, Judge judge, std::uint64_t seed,
                   long randomCases) {
  Tally tally;
  const auto one = [&](const std::array<double, count>& arguments) {
    bool hasNaN = false;
    for (double a : arguments) hasNaN = hasNaN || std::isnan(a);
    if (!InGroup(group, hasNaN)) return;
    const auto library = [&] {
      std::apply([&](auto... a) { Keep(NUXExpFilter::Sign(formula, Opaque(a)...)); }, arguments);
    };
    const auto reference = [&] {
      std::apply([&](auto... a) { Keep(formula(plain::Number(Opaque(a))...).bounds); }, arguments);
    };
    const auto describe = [&] {
      std::string text = "(";
      for (std::size_t i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%a", i == 0 ? "" : ", ", arguments[i]);
        text += number;
      }
      return text + ")";
    };
    tally.JudgeBy(judge, library, reference, describe);
  };
  // Every argument the same, where the formula vanishes but its magnitudes
  // do not.
  for (double m : kMagnitudes) {
    if (!InFilterRange(m)) continue;
    for (double a : {m, -m, kNaN}) {
      std::array<double, count> arguments;
      arguments.fill(a);
      one(arguments);
    }
  }
  Random random(seed);
  for (long i = 0; i < randomCases; ++i) {
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    std::array<double, count> arguments;
    for (double& a : arguments) a = FilterArgument(random, group);
    one(arguments);
  }
  return tally;
}

struct FilterFormulaCase {
  const char* name;
  Tally (*run)(Group group, Judge judge, std::uint64_t seed, long randomCases);
};

template <std::size_t count, const auto& formula>
FilterFormulaCase Formula(const char* name) {
  return {name, [](Group group, Judge judge, std::uint64_t seed, long randomCases) {
            return JudgeFormula<count>(formula, group, judge, seed, randomCases);
          }};
}

const FilterFormulaCase kFilterFormulas[] = {
    Formula<6, nuxexp_filter::kOrient2d>("Orient2d"),
    Formula<8, nuxexp_filter::kInCircle>("InCircle"),
    Formula<12, nuxexp_filter::kOrient3d>("Orient3d"),
    Formula<15, nuxexp_filter::kInSphere>("InSphere"),
    Formula<6, nuxexp_filter::kOrient2dBySquares>("Orient2dBySquares"),
    Formula<6, nuxexp_filter::kOrient2dShifted>("Orient2dShifted"),
    Formula<6, nuxexp_filter::kOrient2dByChoices>("Orient2dByChoices"),
    Formula<8, nuxexp_filter::kFourProducts>("FourProducts"),
    Formula<6, nuxexp_filter::kOrient2dQuotient>("Orient2dQuotient"),
    Formula<6, nuxexp_filter::kDistanceDifference>("DistanceDifference"),
};

class FilterStatusFlagsTest : public RoundingModeTest,
                              public ::testing::WithParamInterface<std::tuple<int, Group> > {
 protected:
  Tally Run(Judge judge, long randomCases) {
    const auto [formula, group] = GetParam();
    return kFilterFormulas[formula].run(group, judge, 0xF1A65000u + static_cast<unsigned>(formula),
                                        randomCases);
  }
};

TEST_P(FilterStatusFlagsTest, NoFlagBeyondTheFormulaOnIntervals) {
  const Tally tally = Run(Judge::kFlags, NUXEXP_STATUS_FLAG_CASES / 4);
  EXPECT_EQ(tally.Faults(), 0) << tally.Summary();
}

TEST_P(FilterStatusFlagsTest, NoTrapWhereTheFormulaOnIntervalsTrapsNot) {
#if defined(NUXEXP_TEST_TRAPS)
  const TrapScope scope;
  if (!scope.Available()) GTEST_SKIP() << "this processor does not trap";
  const Tally tally = Run(Judge::kTraps, NUXEXP_STATUS_FLAG_CASES / 64);
  EXPECT_EQ(tally.Faults(), 0) << tally.Summary();
#else
  GTEST_SKIP() << "no feenableexcept here";
#endif
}

// The other way round: a flag that the formula on intervals raises reaches
// the caller, also where the second pass alone raises it. The first pass
// leaves a quotient to the second without dividing, so each of these
// flags comes from the second pass, which must keep it when it gives the
// caller's control state back.
TEST_F(RoundingModeTest, FilterKeepsTheFlagsOfItsSecondPass) {
#if defined(_WIN32)
  // There a guard gives the mode back through _controlfp_s, which Wine's C
  // runtime implements by a write that clears the status flags: neither
  // form keeps them there.
  GTEST_SKIP() << "_controlfp_s decides what becomes of the status flags";
#endif
  const auto quotient = [](auto a, auto b) { return a / b; };
  const struct {
    double a, b;
    int flags;
  } cases[] = {
      {1.0, 0.0, FE_DIVBYZERO},
      {0.0, 0.0, FE_INVALID},
      {0x1p1000, 0x1p-100, FE_OVERFLOW},
      {0x1p-1000, 0x1p100, FE_UNDERFLOW},
  };
  for (const auto& c : cases) {
    const int onIntervals = FlagsOf([&] {
      const NUXExpRounding guard;
      Keep(quotient(NUXExpInterval(Opaque(c.a)), Opaque(c.b)));
    });
    const int bySign =
        FlagsOf([&] { Keep(NUXExpFilter::Sign(quotient, Opaque(c.a), Opaque(c.b))); });
    // Where the instructions round by a field of their own, they raise no
    // flag at all, and neither form has one to keep.
#if !defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
    EXPECT_EQ(onIntervals & c.flags, c.flags)
        << c.a << " / " << c.b << ": " << FlagNames(onIntervals);
#endif
    EXPECT_EQ(bySign, onIntervals)
        << c.a << " / " << c.b << ": " << FlagNames(bySign) << ", not " << FlagNames(onIntervals);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllFormulas, FilterStatusFlagsTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFilterFormulas))),
                       ::testing::Values(Group::kNumbers, Group::kNaNBounds)),
    [](const ::testing::TestParamInfo<std::tuple<int, Group> >& info) {
      return std::string(kFilterFormulas[std::get<0>(info.param)].name) + "_" +
             GroupName(std::get<1>(info.param));
    });

#endif

}  // namespace
