// NUXExpFilter::Sign judged against the operator form (the formula on
// NUXExpInterval under a guard) and, where GMP exists for the target,
// against the exact sign over the reals, on inputs that a filter meets
// badly, as doubles, as floats (subnormal floats among them) and as
// integers of every width, from every entry mode, with and without flushed
// subnormals, and in the mode-free back end with the hardware in each mode
// beside the library's. For every case:
//  - a certain answer (Positive, Negative, Zero) is the exact sign;
//  - where the operator form is certain, Sign gives the same; where it is
//    not, Sign gives Undetermined or the exact sign;
//  - with an infinite or NaN argument, exactly the operator form's answer;
//  - a formula with / or Sqrt is left to the second pass: the operator
//    form's answer;
//  - exactly degenerate points on a small integer grid, about the origin or
//    in a box far from it, give Zero;
//  - NUXExpExact::Sign, the exact stage behind the filter, gives the exact
//    sign, never a wrong one, and never Undetermined where the arguments
//    lie well inside its range (on integers, always); where the filter is
//    certain it agrees, and with an infinite or NaN argument, / or Sqrt it
//    gives the filter's answer;
//  - afterwards the caller's control state is as it was, bit for bit;
//  - on formulas whose constants or degree take its own arithmetic towards
//    underflow and overflow, no status flag beyond the operator form's,
//    inexact, and underflow where the formula's own values underflow; and
//    with the traps of the other flags unmasked, no SIGFPE.
// Built again with the bound weakened through a test seam, the same
// differential must find wrong signs: with 2^-60 per operation instead of
// 2^-52 (NUXEXP_TEST_FILTER_ERROR_PER_OPERATION), and with the error of a
// chain's first sum taken away, its rounded magnitude alone
// (NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS); and with the expansions' sums
// keeping no error term (NUXEXP_TEST_EXPANSION_SUM_WITHOUT_ERRORS), or its
// double-doubles' bound leaving out their own roundings
// (NUXEXP_TEST_DOUBLE_DOUBLE_WITHOUT_ROUNDING), the exact stage must be
// caught giving wrong signs. Those builds run only the
// test that says so.
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "FilterFormulas.h"
#include "FilterTestSupport.h"

// WebAssembly's C libraries define no status flags; on Windows a guard
// gives the mode back through _controlfp_s, which Wine's C runtime
// implements by a write that clears them, so that the operator form's
// flags are not those its operations raised.
#if defined(FE_OVERFLOW) && defined(FE_UNDERFLOW) && defined(FE_DIVBYZERO) && \
    defined(FE_INVALID) && !defined(_WIN32)
#define NUXEXP_TEST_STATUS_FLAGS 1
#endif

// The trap run turns a SIGFPE into a noted failure (TrapSupport.h), on
// x86-64, where every trap fires.
#include "TrapSupport.h"
#if defined(NUXEXP_TEST_STATUS_FLAGS) && defined(NUXEXP_TEST_TRAPS) && defined(__x86_64__)
#define NUXEXP_TEST_FILTER_TRAPS 1
#endif

namespace {

using namespace nuxexp_filter;

// A value the compiler cannot see through, of any type: a table's
// arguments are then converted at run time, in the entry state, as a
// caller's are (a conversion folded at compile time would hide what the
// caller's flush bits do to it).
template <typename Value>
Value Hidden(Value value) {
  volatile Value hidden = value;
  return hidden;
}

// A case's arguments hidden so anew for each call, so that the compiler
// cannot hoist their conversion out of the loop over the entry states, to
// before the state is entered.
template <typename Argument, std::size_t count>
std::array<Argument, count> HiddenArguments(const std::array<Argument, count>& arguments) {
  std::array<Argument, count> hidden{};
  for (std::size_t k = 0; k < count; ++k) hidden[k] = Hidden(arguments[k]);
  return hidden;
}

long CasesPerGenerator() {
  const char* configured = std::getenv("NUXEXP_FILTER_CASES");
  if (configured != nullptr) return std::atol(configured);
#if defined(NUXEXP_FILTER_CASES)
  return NUXEXP_FILTER_CASES;
#else
  return 256;
#endif
}

// What the exact oracle can judge: every formula but the square roots.
enum class Oracle { kExact, kOperatorFormOnly };
// Whether the first pass decides the formula, or leaves / and Sqrt to the
// second.
enum class Pass { kFirst, kSecondOnly };
// Whether the formula vanishes on the kind's degenerate points (collinear,
// cocircular, coplanar, cospherical), as the predicates do.
enum class OnDegenerate { kVanishes, kAnyValue };

struct Tally {
  long cases = 0;
  long problems = 0;
  std::string firstFew;

  void Note(const std::string& line) {
    if (++problems <= 8) firstFew += line + "\n";
  }
  void Add(const Tally& other) {
    cases += other.cases;
    if (problems < 8) firstFew += other.firstFew;
    problems += other.problems;
  }
};

// A generator's input as a formula's arguments: its first `count`
// coordinates, as doubles, or as floats from the generators' float inputs.
template <typename Argument, std::size_t count>
std::array<Argument, count> ArgumentsOf(Kind kind, Generator generator, Random& random) {
  static_assert(std::is_same_v<Argument, double> || std::is_same_v<Argument, float>,
                "the generators make doubles and floats");
  const Coordinates generated = std::is_same_v<Argument, float>
                                    ? GenerateFloats(kind, generator, random)
                                    : Generate(kind, generator, random);
  std::array<Argument, count> arguments{};
  for (std::size_t k = 0; k < count; ++k) arguments[k] = static_cast<Argument>(generated[k]);
  return arguments;
}

// Whether the input is exactly degenerate on a lattice that its arguments
// hold: the boxes' grids lie on the doubles' spacing there, which floats
// round away; the integer grid about the origin is of floats too.
template <typename Argument>
bool OnExactLatticeOf(Generator generator) {
  if constexpr (std::is_same_v<Argument, float>) {
    return generator == Generator::kIntegerGrid;
  } else {
    return OnExactLattice(generator);
  }
}

// Runs `cases` inputs of one generator through one formula from every
// entry state and notes each breach of the contract.
template <std::size_t count, Oracle oracle, Pass pass, OnDegenerate onDegenerate, typename Argument,
          typename Formula>
Tally RunFormula(const char* name, const Formula& formula, Kind kind, Generator generator,
                 long cases, std::uint64_t seed) {
  static_assert(count > 0, "a formula of the points");
  Random random(seed);
  Tally tally;
  const std::vector<EntryState> states = AllEntryStates();
  for (long i = 0; i < cases; ++i) {
    Leave();
    const std::array<Argument, count> arguments =
        ArgumentsOf<Argument, count>(kind, generator, random);
    const bool finite = AllFinite(arguments);
    const NUXExpSign_t operatorForm = OperatorFormSign(formula, arguments);
    bool exactKnown = false;
    int exact = 0;
#if defined(NUXEXP_FILTER_EXACT_ORACLE)
    if constexpr (oracle == Oracle::kExact) {
      if (finite) {
        exact = ExactSign(formula, arguments);
        exactKnown = true;
      }
    }
#endif
    ++tally.cases;
    if (exactKnown && IsCertain(operatorForm) && operatorForm != exact) {
      tally.Note(std::string(name) + " " + Describe(arguments) +
                 ": the operator form itself gives " + SignName(operatorForm) +
                 ", the exact sign is " + SignName(exact));
    }
    for (const EntryState& state : states) {
      Enter(state);
      const CallerState before = ReadCallerState();
      const NUXExpSign_t got = FilterSign(formula, HiddenArguments(arguments));
      const CallerState afterFilter = ReadCallerState();
      const NUXExpSign_t exactStage = ExactStageSign(formula, HiddenArguments(arguments));
      const CallerState after = ReadCallerState();
      Leave();
      const char* problem = nullptr;
      if (!(afterFilter == before) || !(after == before)) {
        problem = "the control state changed";
      } else if (!finite || pass == Pass::kSecondOnly) {
        if (got != operatorForm) problem = "not the operator form's answer";
        if (exactStage != got) problem = "the exact stage: not the filter's answer";
      } else if (exactKnown && IsCertain(exactStage) && exactStage != exact) {
        problem = "WRONG: the exact stage: not the exact sign";
      } else if (IsCertain(got) && exactStage != got) {
        problem = "the exact stage: not the filter's certain answer";
      } else if (!IsCertain(exactStage) && WellInsideExactRange(arguments)) {
        problem = "the exact stage: Undetermined well inside its range";
      } else if (exactKnown && IsCertain(got) && got != exact) {
        problem = "WRONG: not the exact sign";
      } else if (IsCertain(operatorForm) && got != operatorForm) {
        problem = "less decisive than the operator form";
      } else if (got == NUXExpZero && operatorForm != NUXExpZero) {
        problem = "Zero where the operator form is not certain of it";
      } else if (onDegenerate == OnDegenerate::kVanishes && OnExactLatticeOf<Argument>(generator) &&
                 got != NUXExpZero) {
        problem = "an exact degeneracy on a small grid is not Zero";
      }
      if (problem == nullptr) continue;
      char line[256];
      std::snprintf(line, sizeof line, ": %s from %s: got %s, operator form %s, exact %s", problem,
                    StateName(state).c_str(), SignName(got), SignName(operatorForm),
                    exactKnown ? SignName(exact) : "unknown");
      const std::string stage = std::string(", exact stage ") + SignName(exactStage);
      tally.Note(std::string(name) + " [" + GeneratorName(generator) + "] " + Describe(arguments) +
                 line + stage);
    }
  }
  Leave();
  return tally;
}

struct FormulaCase {
  const char* name;
  std::function<Tally(Generator, long, std::uint64_t)> run;
};

template <std::size_t count, Oracle oracle, Pass pass, OnDegenerate onDegenerate,
          typename Argument = double, typename Formula>
FormulaCase Case(const char* name, Kind kind, const Formula& formula) {
  return {name, [name, kind, formula](Generator generator, long cases, std::uint64_t seed) {
            return RunFormula<count, oracle, pass, onDegenerate, Argument>(name, formula, kind,
                                                                           generator, cases, seed);
          }};
}

// The four classic predicates, and formulas that exercise each operation
// that the first pass knows and the two that it leaves to the second; then
// a product beside a term and a difference added back, which a wrongly
// read argument or a hardware mode that a back end does not expect
// decides wrongly; then the same on floats, whose subnormals a conversion
// to double under denormals-are-zero reads as zero.
const std::vector<FormulaCase>& FormulaCases() {
  constexpr Oracle kExact = Oracle::kExact;
  constexpr Pass kFirst = Pass::kFirst, kSecond = Pass::kSecondOnly;
  constexpr OnDegenerate kVanishes = OnDegenerate::kVanishes, kAny = OnDegenerate::kAnyValue;
  static const std::vector<FormulaCase> cases = {
      Case<6, kExact, kFirst, kVanishes>("Orient2d", Kind::kPlane3, kOrient2d),
      Case<8, kExact, kFirst, kVanishes>("InCircle", Kind::kPlane4, kInCircle),
      Case<12, kExact, kFirst, kVanishes>("Orient3d", Kind::kSpace4, kOrient3d),
      Case<15, kExact, kFirst, kVanishes>("InSphere", Kind::kSpace5, kInSphere),
      Case<6, kExact, kFirst, kVanishes>("Orient2dBySquares", Kind::kPlane3, kOrient2dBySquares),
      Case<6, kExact, kFirst, kVanishes>("Orient2dShifted", Kind::kPlane3, kOrient2dShifted),
      Case<6, kExact, kFirst, kVanishes>("Orient2dByChoices", Kind::kPlane3, kOrient2dByChoices),
      Case<8, kExact, kFirst, kAny>("FourProducts", Kind::kPlane4, kFourProducts),
      Case<6, kExact, kSecond, kVanishes>("Orient2dQuotient", Kind::kPlane3, kOrient2dQuotient),
      Case<6, Oracle::kOperatorFormOnly, kSecond, kAny>("DistanceDifference", Kind::kPlane3,
                                                        kDistanceDifference),
      Case<3, kExact, kFirst, kAny>("ProductLessTerm", Kind::kPlane3, kProductLessTerm),
      Case<2, kExact, kFirst, kAny>("SumBack", Kind::kPlane3, kSumBack),
      Case<6, kExact, kFirst, kVanishes, float>("Orient2dOnFloats", Kind::kPlane3, kOrient2d),
      Case<8, kExact, kFirst, kVanishes, float>("InCircleOnFloats", Kind::kPlane4, kInCircle),
      Case<12, kExact, kFirst, kVanishes, float>("Orient3dOnFloats", Kind::kSpace4, kOrient3d),
      Case<15, kExact, kFirst, kVanishes, float>("InSphereOnFloats", Kind::kSpace5, kInSphere),
      Case<6, kExact, kFirst, kVanishes, float>("Orient2dByChoicesOnFloats", Kind::kPlane3,
                                                kOrient2dByChoices),
      Case<8, kExact, kFirst, kAny, float>("FourProductsOnFloats", Kind::kPlane4, kFourProducts),
      Case<3, kExact, kFirst, kAny, float>("ProductLessTermOnFloats", Kind::kPlane3,
                                           kProductLessTerm),
      Case<2, kExact, kFirst, kAny, float>("SumBackOnFloats", Kind::kPlane3, kSumBack),
      Case<6, kExact, kSecond, kVanishes, float>("Orient2dQuotientOnFloats", Kind::kPlane3,
                                                 kOrient2dQuotient),
  };
  return cases;
}

std::uint64_t SeedOf(int formula, Generator generator) {
  return 0xF117E400u + 64u * static_cast<unsigned>(formula) + static_cast<unsigned>(generator);
}

class FilterTest : public RoundingModeTest {
 protected:
  void TearDown() override {
    SetFlushBits(0);
    RoundingModeTest::TearDown();
  }
};

#if defined(NUXEXP_TEST_FILTER_ERROR_PER_OPERATION) ||   \
    defined(NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS) ||  \
    defined(NUXEXP_TEST_EXPANSION_SUM_WITHOUT_ERRORS) || \
    defined(NUXEXP_TEST_DOUBLE_DOUBLE_WITHOUT_ROUNDING)
#define NUXEXP_TEST_FILTER_WEAKENED 1
#endif

#if !defined(NUXEXP_TEST_FILTER_WEAKENED)

// ---- The differential: one formula, one generator -----------------------

class FilterDifferentialTest : public FilterTest,
                               public ::testing::WithParamInterface<std::tuple<int, Generator>> {};

TEST_P(FilterDifferentialTest, NeverWrongAndAtLeastAsDecisiveFromEveryEntryState) {
  const auto [formula, generator] = GetParam();
  const Tally tally = FormulaCases()[static_cast<std::size_t>(formula)].run(
      generator, CasesPerGenerator(), SeedOf(formula, generator));
  EXPECT_EQ(tally.problems, 0) << "of " << tally.cases << " inputs x " << AllEntryStates().size()
                               << " entry states; first ones:\n"
                               << tally.firstFew;
}

INSTANTIATE_TEST_SUITE_P(
    FormulasAndGenerators, FilterDifferentialTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(FormulaCases().size())),
                       ::testing::ValuesIn(kGenerators)),
    [](const ::testing::TestParamInfo<std::tuple<int, Generator>>& info) {
      return std::string(FormulaCases()[static_cast<std::size_t>(std::get<0>(info.param))].name) +
             "_" + GeneratorName(std::get<1>(info.param));
    });

// ---- Hand-made traps ----------------------------------------------------

TEST_F(FilterTest, HandMadeTrapsAreNeverDecidedWrongly) {
  for (const Trap& trap : kTraps) {
    const NUXExpSign_t operatorForm = OperatorFormSign(kFourProducts, trap.arguments);
    EXPECT_TRUE(operatorForm == trap.exact || operatorForm == NUXExpUndetermined) << trap.what;
    for (const EntryState& state : AllEntryStates()) {
      Enter(state);
      const NUXExpSign_t got = FilterSign(kFourProducts, HiddenArguments(trap.arguments));
      Leave();
      EXPECT_TRUE(got == trap.exact || got == NUXExpUndetermined)
          << trap.what << " from " << StateName(state) << ": got " << SignName(got) << ", exact "
          << SignName(trap.exact);
      if (IsCertain(operatorForm)) {
        EXPECT_EQ(got, operatorForm) << trap.what;
      }
    }
  }
}

// ---- Integer arguments --------------------------------------------------

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
using IntegerTypes = ::testing::Types<int, std::int64_t, std::uint64_t, Int128, UInt128>;
#else
using IntegerTypes = ::testing::Types<int, std::int64_t, std::uint64_t>;
#endif

template <typename Integer>
class FilterIntegerTest : public FilterTest {};

class IntegerTypeNames {
 public:
  template <typename Integer>
  static std::string GetName(int) {
    if (std::is_same_v<Integer, int>) return "Int";
    if (std::is_same_v<Integer, std::int64_t>) return "Int64";
    if (std::is_same_v<Integer, std::uint64_t>) return "UInt64";
    return std::numeric_limits<Integer>::is_signed ? "Int128" : "UInt128";
  }
};

TYPED_TEST_SUITE(FilterIntegerTest, IntegerTypes, IntegerTypeNames);

// The binary digits that the generators use of a type: all but a few, so
// that the grids' sums stay in range.
template <typename Integer>
constexpr int kUsableDigits =
    std::numeric_limits<Integer>::digits > 120 ? 120 : std::numeric_limits<Integer>::digits - 1;

// A value below 2^bits (bits <= the type's digits, at most 128).
template <typename Integer>
Integer RandomMagnitude(Random& random, int bits) {
  if constexpr (std::numeric_limits<Integer>::digits > 64) {
    if (bits > 64) {
      const Integer high = static_cast<Integer>(random.Next() >> (128 - bits));
      return static_cast<Integer>(high << 64) | static_cast<Integer>(random.Next());
    }
  }
  return static_cast<Integer>(random.Next() >> (64 - bits));
}

template <typename Integer>
Integer RandomSigned(Random& random, int bits) {
  const Integer magnitude = RandomMagnitude<Integer>(random, bits);
  if (std::numeric_limits<Integer>::is_signed && random.Coin())
    return static_cast<Integer>(-magnitude);
  return magnitude;
}

enum class IntegerInput { kRandom, kGrid, kNudgedGrid, kCancelling };

// Points of the kind in the type's range: random of every width, or an
// exactly degenerate grid scaled and moved far beyond 2^53 (and nudged by
// one unit, which no double there can hold), or points at the top of the
// type's range that differ by a few units, up to a few of their doubles'
// spacing (beyond 2^106 an integer is three parts, and its enclosure by
// their sum one spacing wider than the tightest would blur exactly those
// differences).
template <typename Integer>
std::vector<Integer> IntegerPoints(Kind kind, IntegerInput input, Random& random) {
  constexpr int kDigits = kUsableDigits<Integer>;
  const std::size_t size = static_cast<std::size_t>(DimensionOf(kind) * PointsOf(kind));
  const std::size_t dimension = static_cast<std::size_t>(DimensionOf(kind));
  std::vector<Integer> c(size);
  if (input == IntegerInput::kRandom) {
    const int bits = 1 + static_cast<int>(random.Below(kDigits));
    for (Integer& x : c) x = RandomSigned<Integer>(random, bits);
    return c;
  }
  if (input == IntegerInput::kCancelling) {
    // One base in [2^(D-1), 2^(D-1) + 2^(D-3)) with every bit below drawn,
    // for the type's D digits, of either sign, and each coordinate that
    // base plus k 2^j, |k| < 8, j up to 9 binary places above the spacing
    // of the doubles there: all in range, and any two coordinates, of one
    // axis or not, cancel to k 2^j or less.
    constexpr int kAllDigits = std::numeric_limits<Integer>::digits;
    constexpr int kTopShift = kAllDigits > 46 ? kAllDigits - 46 : 0;
    const Integer base = static_cast<Integer>((Integer{1} << (kAllDigits - 1)) |
                                              RandomMagnitude<Integer>(random, kAllDigits - 3));
    const bool negative = std::numeric_limits<Integer>::is_signed && random.Coin();
    for (Integer& x : c) {
      const int shift = static_cast<int>(random.Below(kTopShift + 1));
      const Integer step = static_cast<Integer>(static_cast<Integer>(random.Below(8)) << shift);
      x = random.Coin() ? static_cast<Integer>(base + step) : static_cast<Integer>(base - step);
      if (negative) x = static_cast<Integer>(-x);
    }
    return c;
  }
  const std::vector<std::int64_t> grid = SmallGrid(kind, random);  // below 2^12
  const int offsetBits = kDigits - 1 - static_cast<int>(random.Below(8));
  const Integer scale = static_cast<Integer>(
      RandomMagnitude<Integer>(random, 1 + static_cast<int>(random.Below(offsetBits - 14))) + 1);
  std::vector<Integer> offset(dimension);
  for (Integer& o : offset) {
    o = static_cast<Integer>(RandomMagnitude<Integer>(random, offsetBits - 1) |
                             (Integer{1} << (offsetBits - 1)));
    if (std::numeric_limits<Integer>::is_signed && random.Coin()) o = static_cast<Integer>(-o);
  }
  for (std::size_t i = 0; i < size; ++i) {
    c[i] = static_cast<Integer>(offset[i % dimension] + static_cast<Integer>(grid[i]) * scale);
  }
  if (input == IntegerInput::kNudgedGrid) {
    Integer& x = c[random.Below(size)];
    x = static_cast<Integer>(random.Coin() ? x + 1 : x - 1);
  }
  return c;
}

// Each input of every class through the formula from every entry state:
// never wrong against GMP (where it exists), at least as decisive as the
// operator form, whose NUXExpInterval(n) is the tightest enclosure of
// each integer, Zero on an exact degeneracy only where the operator form
// is certain of it, and the control state kept.
template <typename Integer, std::size_t count, OnDegenerate onDegenerate = OnDegenerate::kVanishes,
          typename Formula>
void ExpectIntegersTakenExactly(const char* name, const Formula& formula, Kind kind) {
  const long cases = CasesPerGenerator();
  Random random(0x1A7E6E00u + count * 8 + std::numeric_limits<Integer>::digits);
  Tally tally;
  const std::vector<EntryState> states = AllEntryStates();
  for (IntegerInput input : {IntegerInput::kRandom, IntegerInput::kGrid, IntegerInput::kNudgedGrid,
                             IntegerInput::kCancelling}) {
    for (long i = 0; i < cases; ++i) {
      Leave();
      const std::vector<Integer> generated = IntegerPoints<Integer>(kind, input, random);
      std::array<Integer, count> arguments{};
      for (std::size_t k = 0; k < count; ++k) arguments[k] = generated[k];
      const NUXExpSign_t operatorForm = OperatorFormSign(formula, arguments);
      // 2: unknown. Without GMP a grid's sign is known where the formula
      // vanishes on its degenerate points.
      int exact = input == IntegerInput::kGrid && onDegenerate == OnDegenerate::kVanishes ? 0 : 2;
#if defined(NUXEXP_FILTER_EXACT_ORACLE)
      exact = ExactSign(formula, arguments);
#endif
      ++tally.cases;
      const std::string what = std::string(name) + " on " + IntegerTypeNames::GetName<Integer>(0) +
                               " " + Describe(arguments);
      if (exact != 2 && IsCertain(operatorForm) && operatorForm != exact) {
        tally.Note(what + ": the operator form itself gives " + SignName(operatorForm) +
                   ", the exact sign is " + SignName(exact));
      }
      for (const EntryState& state : states) {
        Enter(state);
        const CallerState before = ReadCallerState();
        const NUXExpSign_t got = FilterSign(formula, HiddenArguments(arguments));
        const CallerState afterFilter = ReadCallerState();
        const NUXExpSign_t exactStage = ExactStageSign(formula, HiddenArguments(arguments));
        const CallerState after = ReadCallerState();
        Leave();
        const char* problem = nullptr;
        if (!(afterFilter == before) || !(after == before)) {
          problem = "the control state changed";
        } else if (!IsCertain(exactStage)) {
          problem = "the exact stage: Undetermined on integers";
        } else if (exact != 2 && exactStage != exact) {
          problem = "WRONG: the exact stage: not the exact sign";
        } else if (IsCertain(got) && exactStage != got) {
          problem = "the exact stage: not the filter's certain answer";
        } else if (exact != 2 && IsCertain(got) && got != exact) {
          problem = "WRONG: not the exact sign";
        } else if (IsCertain(operatorForm) && got != operatorForm) {
          problem = "less decisive than the operator form";
        } else if (got == NUXExpZero && operatorForm != NUXExpZero) {
          problem = "Zero where the operator form is not certain of it";
        }
        if (problem == nullptr) continue;
        tally.Note(what + ": " + problem + " from " + StateName(state) + ": got " + SignName(got) +
                   ", operator form " + SignName(operatorForm) + ", exact " +
                   (exact == 2 ? "unknown" : SignName(exact)) + ", exact stage " +
                   SignName(exactStage));
      }
    }
  }
  Leave();
  EXPECT_EQ(tally.problems, 0) << name << ": of " << tally.cases << " inputs x " << states.size()
                               << " entry states; first ones:\n"
                               << tally.firstFew;
}

// Never rounded to one double: beyond 2^53 the answer is still never
// wrong, an exact degeneracy is never given a sign, and where the
// operator form is certain so is Sign.
TYPED_TEST(FilterIntegerTest, TakenExactlyBeyondTwoToThe53) {
  using Integer = TypeParam;
  ExpectIntegersTakenExactly<Integer, 6>("Orient2d", kOrient2d, Kind::kPlane3);
  ExpectIntegersTakenExactly<Integer, 8>("InCircle", kInCircle, Kind::kPlane4);
  ExpectIntegersTakenExactly<Integer, 12>("Orient3d", kOrient3d, Kind::kSpace4);
  ExpectIntegersTakenExactly<Integer, 15>("InSphere", kInSphere, Kind::kSpace5);
  ExpectIntegersTakenExactly<Integer, 2, OnDegenerate::kAnyValue>("Difference", kDifference,
                                                                  Kind::kPlane3);
}

#if defined(__SIZEOF_INT128__)
// Three parts each, beyond 2^106, and a difference of a few of the
// doubles' spacing there (2^74 about 2^126): the operator form's tightest
// enclosures decide it, and so must Sign. Exact by construction.
TEST_F(FilterTest, WideIntegersAsDecisiveAsTheOperatorForm) {
  const auto power = [](int exponent) { return static_cast<UInt128>(UInt128{1} << exponent); };
  struct WideCase {
    UInt128 n, c;  // taken as Int128 too where below 2^127
    NUXExpSign_t exact;
  };
  const WideCase wideCases[] = {
      // -3 2^73 + 1
      {power(126) + power(75) + power(73) + 1, power(126) + power(76), NUXExpNegative},
      {power(126) + power(76), power(126) + power(75) + power(73) + 1, NUXExpPositive},
      // 3 2^74 - 2^23 - 1, every part of n in play
      {power(126) + power(77) + power(23) + 1, power(126) + power(76) + power(74) + power(24),
       NUXExpPositive},
      // 2^127 and beyond: unsigned only; -3 2^74 + 2^30 + 1
      {power(127) + power(76) + power(74) + power(30) + 1, power(127) + power(77), NUXExpNegative},
  };
  const auto judge = [&](auto n, auto c, NUXExpSign_t exact) {
    const std::array<decltype(n), 2> arguments = {n, c};
    const NUXExpSign_t operatorForm = OperatorFormSign(kDifference, HiddenArguments(arguments));
    EXPECT_TRUE(operatorForm == exact || operatorForm == NUXExpUndetermined) << Describe(arguments);
    std::string problems;
    for (const EntryState& state : AllEntryStates()) {
      Enter(state);
      const NUXExpSign_t got = FilterSign(kDifference, HiddenArguments(arguments));
      Leave();
      if ((IsCertain(got) && got != exact) || (IsCertain(operatorForm) && got != operatorForm)) {
        problems += std::string("\n  from ") + StateName(state) + ": got " + SignName(got);
      }
    }
    EXPECT_TRUE(problems.empty()) << "a - b at " << Describe(arguments) << ", exact "
                                  << SignName(exact) << ", operator form " << SignName(operatorForm)
                                  << problems;
  };
  for (const WideCase& w : wideCases) {
    judge(w.n, w.c, w.exact);
    if (w.n < power(127) && w.c < power(127)) {
      judge(static_cast<Int128>(w.n), static_cast<Int128>(w.c), w.exact);
      judge(static_cast<Int128>(-static_cast<Int128>(w.n)),
            static_cast<Int128>(-static_cast<Int128>(w.c)),
            static_cast<NUXExpSign_t>(-static_cast<int>(w.exact)));
    }
  }
}
#endif

// One below and one above a power of two that a double holds: rounded to
// doubles the points would be collinear, or turn the other way.
TEST_F(FilterTest, IntegersThatNoDoubleHoldsKeepTheirSign) {
  const std::int64_t big = std::int64_t{1} << 60;
  struct IntegerCase {
    std::int64_t b[2], c[2];
    NUXExpSign_t exact;
  };
  // orient2d((0, 0), b, c) = bx * cy - by * cx.
  const IntegerCase integerCases[] = {
      {{big + 1, big}, {big, big - 1}, NUXExpNegative},      // (2^120 - 1) - 2^120
      {{big - 1, big}, {big, big + 1}, NUXExpNegative},      // (2^120 - 1) - 2^120
      {{big + 1, big - 1}, {big, big}, NUXExpPositive},      // 2^61
      {{big + 3, big + 1}, {big + 2, big}, NUXExpNegative},  // (2^120 + 3 2^60) - (... + 2)
      {{big, big}, {big + 7, big + 7}, NUXExpZero},
  };
  for (const IntegerCase& c : integerCases) {
    for (const EntryState& state : AllEntryStates()) {
      Enter(state);
      const NUXExpSign_t got = NUXExpFilter::Sign(kOrient2d, 0, 0, c.b[0], c.b[1], c.c[0], c.c[1]);
      const NUXExpSign_t mixed =
          NUXExpFilter::Sign(kOrient2d, 0.0f, std::uint64_t{0}, c.b[0], c.b[1], c.c[0], c.c[1]);
      Leave();
      EXPECT_TRUE(got == c.exact || got == NUXExpUndetermined)
          << "b (" << c.b[0] << ", " << c.b[1] << "), c (" << c.c[0] << ", " << c.c[1] << ") from "
          << StateName(state) << ": got " << SignName(got);
      EXPECT_EQ(mixed, got) << "a float and an unsigned zero for the origin";
    }
  }
}

// Small integers of any type, a float and a double together: exact, and
// an exact degeneracy is Zero by the second pass.
TEST_F(FilterTest, MixedArgumentTypesAreDecided) {
  for (const EntryState& state : AllEntryStates()) {
    Enter(state);
    const NUXExpSign_t collinear =
        NUXExpFilter::Sign(kOrient2d, 1, std::int64_t{2}, 3.0f, std::uint64_t{4}, 5.0, short{6});
    const NUXExpSign_t turning =
        NUXExpFilter::Sign(kOrient2d, 1, std::int64_t{2}, 3.0f, std::uint64_t{4}, 5.0, short{7});
    const NUXExpSign_t floats = NUXExpFilter::Sign(kOrient2d, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f);
    Leave();
    EXPECT_EQ(collinear, NUXExpZero) << StateName(state);
    EXPECT_EQ(turning, NUXExpPositive) << StateName(state);
    // Three points of the diagonal, whatever the floats' values: collinear.
    EXPECT_EQ(floats, NUXExpZero) << StateName(state);
  }
}

// Constants written in the formula, of every type, taken exactly: an
// integer beyond 2^53 as its exact parts (enclosed in the second pass, as
// NUXExpInterval(n) encloses it), never rounded to one double, which would
// make 2^53 - (2^53 + 1) an exact zero; a float as its own value.
TEST_F(FilterTest, ConstantsOfEveryTypeAreTakenExactly) {
  struct ConstantCase {
    const char* what;
    NUXExpSign_t (*sign)(double);
    double argument;
    NUXExpSign_t exact;
  };
  const ConstantCase constantCases[] = {
      {"a - (2^53 + 1)",
       [](double a) {
         return NUXExpFilter::Sign([](auto x) { return x - 9007199254740993LL; }, a);
       },
       0x1p53, NUXExpNegative},
      {"(2^53 + 1) - a",
       [](double a) {
         return NUXExpFilter::Sign([](auto x) { return std::uint64_t{9007199254740993u} - x; }, a);
       },
       0x1p53, NUXExpPositive},
      {"a - (2^60 + 1)",
       [](double a) {
         return NUXExpFilter::Sign([](auto x) { return x - ((std::int64_t{1} << 60) + 1); }, a);
       },
       0x1p60, NUXExpNegative},
      {"a * 3 - 6 (int)",
       [](double a) { return NUXExpFilter::Sign([](auto x) { return x * 3 - 6; }, a); }, 2.0,
       NUXExpZero},
      {"a - 0.1f", [](double a) { return NUXExpFilter::Sign([](auto x) { return x - 0.1f; }, a); },
       static_cast<double>(0.1f), NUXExpZero},
  };
  for (const ConstantCase& c : constantCases) {
    for (const EntryState& state : AllEntryStates()) {
      Enter(state);
      const NUXExpSign_t got = c.sign(Hidden(c.argument));
      Leave();
      EXPECT_TRUE(got == c.exact || got == NUXExpUndetermined)
          << c.what << " from " << StateName(state) << ": got " << SignName(got) << ", exact "
          << SignName(c.exact);
      if (c.exact == NUXExpZero) {
        EXPECT_EQ(got, NUXExpZero) << c.what << " from " << StateName(state);
      }
    }
  }
}

// ---- Formulas as users write them ----------------------------------------

// Each spelling of orient2d answers as the plain one, on every generator's
// points and from every entry state: the plain one is judged by the
// differential above, so that an equal answer carries its guarantees.
TEST_F(FilterTest, FormulasAsUsersWriteThemAnswerAsThePlainOne) {
  struct Spelling {
    const char* name;
    NUXExpSign_t (*sign)(const std::array<double, 6>&);
  };
  const Spelling spellings[] = {
      {"points as arrays",
       [](const std::array<double, 6>& c) {
         return NUXExpFilter::Sign(kOrient2dOnArrays, std::array<double, 2>{c[0], c[1]},
                                   std::array<double, 2>{c[2], c[3]},
                                   std::array<double, 2>{c[4], c[5]});
       }},
      {"compound assignments, unary plus",
       [](const std::array<double, 6>& c) { return FilterSign(kOrient2dByAssignments, c); }},
      {"reference parameters, a sum from a number without a value",
       [](const std::array<double, 6>& c) { return FilterSign(kOrient2dFromZero, c); }},
  };
  Random random(0xF0A4E5u);
  const long cases = CasesPerGenerator() / 8 + 1;
  Tally tally;
  for (Generator generator : kGenerators) {
    for (long i = 0; i < cases; ++i) {
      Leave();
      const Coordinates generated = Generate(Kind::kPlane3, generator, random);
      std::array<double, 6> arguments{};
      for (std::size_t k = 0; k < 6; ++k) arguments[k] = generated[k];
      for (const EntryState& state : AllEntryStates()) {
        for (const Spelling& spelling : spellings) {
          Enter(state);
          const NUXExpSign_t plain = FilterSign(kOrient2d, HiddenArguments(arguments));
          const NUXExpSign_t got = spelling.sign(HiddenArguments(arguments));
          Leave();
          ++tally.cases;
          if (got == plain) continue;
          tally.Note(std::string(spelling.name) + " [" + GeneratorName(generator) + "] " +
                     Describe(arguments) + " from " + StateName(state) + ": got " + SignName(got) +
                     ", the plain formula " + SignName(plain));
        }
      }
    }
  }
  EXPECT_EQ(tally.problems, 0) << "of " << tally.cases << " calls; first ones:\n" << tally.firstFew;
}

// ---- Subnormal floats --------------------------------------------------

// A float below 2^-126 is a normal double, far above the doubles'
// subnormals: read as zero where the caller's denormals-are-zero flushes
// it on its way to double, it loses a term that the bound does not cover.
// Here that term decides: a c exceeds b, and without a the sign is b's.
TEST_F(FilterTest, SubnormalFloatsKeepTheirValue) {
  const struct {
    float a, c, b;
    NUXExpSign_t exact;
  } floatCases[] = {
      {0x1p-140f, 0x1p+20f, 0x1p-121f, NUXExpPositive},          // 2^-120 - 2^-121
      {-0x1p-140f, 0x1p+20f, -0x1p-121f, NUXExpNegative},        // negated
      {0x1p-149f, 0x1p+30f, 0x1p-120f, NUXExpPositive},          // the least one: 2^-119 - 2^-120
      {0x1.8p-127f, 0x1p+10f, 0x1p-117f, NUXExpPositive},        // 1.5 2^-117 - 2^-117
      {0x1p-140f, 0x1p+20f, 0x1p-120f, NUXExpZero},              // exactly cancelling
      {0x1.fffffcp-127f, -0x1p+40f, -0x1p-88f, NUXExpNegative},  // the greatest one
  };
  for (const auto& f : floatCases) {
    const std::array<float, 3> arguments = {f.a, f.c, f.b};
    const NUXExpSign_t operatorForm =
        OperatorFormSign(kProductLessTerm, HiddenArguments(arguments));
    EXPECT_TRUE(operatorForm == f.exact || operatorForm == NUXExpUndetermined)
        << Describe(arguments);
    std::string problems;
    for (const EntryState& state : AllEntryStates()) {
      Enter(state);
      const NUXExpSign_t got = FilterSign(kProductLessTerm, HiddenArguments(arguments));
      Leave();
      if ((IsCertain(got) && got != f.exact) || (IsCertain(operatorForm) && got != operatorForm)) {
        problems += std::string("\n  from ") + StateName(state) + ": got " + SignName(got);
      }
    }
    EXPECT_TRUE(problems.empty()) << "a c - b at " << Describe(arguments) << ", exact "
                                  << SignName(f.exact) << ", operator form "
                                  << SignName(operatorForm) << problems;
  }
}

#if defined(NUXEXP_FILTER_EXACT_ORACLE)
// Points degenerate but for rounding, every coordinate in [1, 2] (so its
// lowest set bit is at 2^-52 or above), scaled by a power of two: the
// exact stage's range for each predicate, from its bottom edge to its top.
double InOneTwo(Random& random) {
  return 1 + static_cast<double>(random.Below(1u << 30)) * 0x1p-30;
}

// The predicate's points by their count of coordinates: 6 for orient2d,
// 12 for orient3d, 8 for incircle, 15 for insphere.
template <std::size_t count>
std::array<double, count> NearlyDegenerateInOneTwo(Random& random) {
  std::array<double, count> c{};
  const double t = InOneTwo(random) - 1, s = (InOneTwo(random) - 1) / 2;
  if constexpr (count == 6) {  // c = a + t (b - a), rounded
    for (std::size_t k = 0; k < 4; ++k) c[k] = InOneTwo(random);
    c[4] = c[0] + t * (c[2] - c[0]);
    c[5] = c[1] + t * (c[3] - c[1]);
  } else if constexpr (count == 12) {  // d = a + s (b - a) + t' (c - a), rounded
    for (std::size_t k = 0; k < 9; ++k) c[k] = InOneTwo(random);
    for (std::size_t k = 0; k < 3; ++k) {
      c[9 + k] = c[k] + s * (c[3 + k] - c[k]) + (t / 2) * (c[6 + k] - c[k]);
    }
  } else {  // on the circle or sphere of radius 0.4 about (1.5, 1.5, ...)
    constexpr std::size_t kDimension = count == 8 ? 2 : 3;
    for (std::size_t point = 0; point < count / kDimension; ++point) {
      const double theta = 6.28 * (InOneTwo(random) - 1);
      const double phi = kDimension == 2 ? 0 : 1.5 * (InOneTwo(random) - 1.5);
      const double unit[3] = {std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi),
                              std::sin(phi)};
      for (std::size_t k = 0; k < kDimension; ++k) c[point * kDimension + k] = 1.5 + 0.4 * unit[k];
    }
  }
  return c;
}

template <std::size_t count, typename Formula>
void ExpectExactAtTheEdges(const char* name, const Formula& formula, int lowestBit,
                           int magnitudeBelow) {
  Random random(0xED6E5u + count);
  std::string problems;
  int found = 0;
  // [1, 2] scaled to [2^(low + 52), 2^(low + 53)]: lowest bits at 2^low;
  // and to [2^(high - 2), 2^(high - 1)]: below 2^high.
  for (const int scale : {lowestBit + 52, magnitudeBelow - 2}) {
    for (int i = 0; i < 64; ++i) {
      std::array<double, count> arguments = NearlyDegenerateInOneTwo<count>(random);
      for (double& x : arguments) x = std::ldexp(x, scale);
      const int exact = ExactSign(formula, arguments);
      for (const EntryState& state : AllEntryStates()) {
        Enter(state);
        const NUXExpSign_t got = ExactStageSign(formula, HiddenArguments(arguments));
        Leave();
        if (got != exact && ++found <= 4) {
          problems += std::string("\n  ") + Describe(arguments) + " from " + StateName(state) +
                      ": got " + SignName(got) + ", exact " + SignName(exact);
        }
      }
    }
  }
  EXPECT_EQ(found, 0) << name << " at 2^" << lowestBit << " and below 2^" << magnitudeBelow
                      << problems;
}

// At the edges of the range that NUXExpExact.h states for each predicate,
// the exact stage gives the exact sign, never Undetermined.
TEST_F(FilterTest, ExactStageDecidesAtTheEdgesOfItsRange) {
  ExpectExactAtTheEdges<6>("Orient2d", kOrient2d, -484, 490);
  ExpectExactAtTheEdges<12>("Orient3d", kOrient3d, -322, 320);
  ExpectExactAtTheEdges<8>("InCircle", kInCircle, -242, 240);
  ExpectExactAtTheEdges<15>("InSphere", kInSphere, -193, 190);
}
#endif

// ---- Status flags and traps ---------------------------------------------

#if defined(NUXEXP_TEST_STATUS_FLAGS)

constexpr int kJudgedFlags = FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID;

std::string FlagNames(int flags) {
  const struct {
    int flag;
    const char* name;
  } names[] = {{FE_OVERFLOW, "overflow"},
               {FE_UNDERFLOW, "underflow"},
               {FE_DIVBYZERO, "division by zero"},
               {FE_INVALID, "invalid"}};
  std::string text;
  for (const auto& n : names) {
    if ((flags & n.flag) != 0) text += (text.empty() ? "" : ", ") + std::string(n.name);
  }
  return text.empty() ? "none" : text;
}

volatile double flagSink = 0;

// The judged flags that `operation` raises, from none. Its operands are
// read through volatile loads and its result stored through a volatile
// store, so that none of its arithmetic moves across the two calls.
template <typename Operation>
int FlagsOf(const Operation& operation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  operation();
  const int raised = std::fetestexcept(kJudgedFlags);
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

#if defined(NUXEXP_TEST_FILTER_TRAPS)
// The traps that can be unmasked. The mode-free back end computes the
// exact error of each rounding, which can be an exact subnormal where the
// result is not, and a trapped underflow is signalled on a tiny result
// even where it is exact: there the underflow trap stays masked (its flag,
// raised only where inexact, is judged by the flag run).
#if defined(NUXEXP_SOFT_ROUNDING) && !defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
constexpr int kTrappable = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
#else
constexpr int kTrappable = kJudgedFlags;
#endif

using nuxexp_traps::TrapName;
using nuxexp_traps::TrapOf;

class TrapScope : public nuxexp_traps::TrapScope {
 public:
  TrapScope() : nuxexp_traps::TrapScope(kTrappable) {}
};
#endif

enum class Judge { kFlags, kTraps };

// The flags that Sign may raise beyond inexact: the operator form's, and
// underflow where the formula's own values underflow on plain doubles (a
// tiny product that the first pass forms as the caller's formula does).
// Where the operators round by a field of their own (AVX-512's embedded
// rounding, RISC-V's rounding field in each instruction), the operator
// form's flags are not the formula's: AVX-512's raise none at all. There
// Sign may raise, besides the operator form's, those of its first pass,
// plain arithmetic: the formula's on plain doubles.
int AllowedFlags(int operatorForm, int plain) {
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
  return operatorForm | plain;
#else
  return operatorForm | (plain & FE_UNDERFLOW);
#endif
}

#if defined(NUXEXP_TEST_FILTER_TRAPS)
// Of the traps unmasked, those that the formula on plain doubles must not
// meet for Sign to be judged: the plain formula stands for the first pass
// only where its flags are allowed, for underflow (a trapped underflow is
// signalled on an exact tiny result too, which the first pass forms as
// the caller's formula does), and where the operators raise none, for all.
int PlainTraps(int traps) {
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
  return traps;
#else
  return traps & FE_UNDERFLOW;
#endif
}
#endif

// The arguments of the flag run: zero, one, 2^99 and 2^100 (whose powers
// and whose products with 1e300 overflow), 2^100 - 2^47 (whose difference
// with 2^100 is far smaller than its magnitude), each of either sign.
constexpr double kFlagArguments[] = {
    0.0, 1.0, -1.0, 0x1p99, -0x1p99, 0x1p100, -0x1p100, 0x1p100 - 0x1p47, -(0x1p100 - 0x1p47)};

// A random argument where the filter's flags are those of the formula on
// intervals: zero or of magnitude 2^-100 to 2^100, any mantissa.
double RandomFlagArgument(Random& random) {
  if (random.Below(8) == 0) return 0.0;
  const double mantissa = 1.0 + Unit(random);
  const double x = std::ldexp(mantissa, static_cast<int>(random.Below(200)) - 100);
  return random.Coin() ? -x : x;
}

// Every pair of the table's arguments for the first two (the rest repeat
// them, alternately), then random ones, each from the table by a coin:
// from every entry state with nothing flushed, the flags of the operator
// form and of the formula on plain doubles, then Sign's, which must stay
// within those allowed; or, for the trap run, Sign with the traps of every
// other flag unmasked, where neither the operator form nor the plain
// formula traps with them.
template <std::size_t count, typename Formula>
Tally RunFlags(const char* name, const Formula& formula, Judge judge, std::uint64_t seed,
               long randomCases) {
  Tally tally;
  const std::vector<EntryState> states = UnflushedEntryStates();
  const auto one = [&](const std::array<double, count>& arguments) {
    const auto operatorForm = [&] {
      flagSink = OperatorFormSign(formula, HiddenArguments(arguments));
    };
    const auto plain = [&] { flagSink = PlainValue(formula, HiddenArguments(arguments)); };
    const auto sign = [&] { flagSink = FilterSign(formula, HiddenArguments(arguments)); };
    for (const EntryState& state : states) {
      ++tally.cases;
      Enter(state);
      const int allowed = AllowedFlags(FlagsOf(operatorForm), FlagsOf(plain));
      std::string what;
      if (judge == Judge::kFlags) {
        const int raised = FlagsOf(sign);
        Leave();
        if ((raised & ~allowed) != 0) {
          what = "raised " + FlagNames(raised) + ", allowed " + FlagNames(allowed);
        }
      } else {
#if defined(NUXEXP_TEST_FILTER_TRAPS)
        // A jump out of a trapping call leaves the state it was in: each
        // call is made from the entry state anew.
        const int traps = kTrappable & ~allowed;
        int trap = TrapOf(traps, operatorForm);
        if (trap == 0) {
          Enter(state);
          trap = TrapOf(PlainTraps(traps), plain);
        }
        if (trap != 0) {  // the references trap with them too: nothing to judge
          Leave();
          continue;
        }
        Enter(state);
        trap = TrapOf(traps, sign);
        Leave();
        if (trap != 0) {
          what =
              std::string("SIGFPE: ") + TrapName(trap) + " with " + FlagNames(traps) + " unmasked";
        }
#endif
      }
      if (!what.empty()) {
        tally.Note(std::string(name) + " " + Describe(arguments) + " from " + StateName(state) +
                   ": " + what);
      }
    }
  };
  constexpr std::size_t kTable = std::size(kFlagArguments);
  for (std::size_t i = 0; i < kTable * kTable; ++i) {
    std::array<double, count> arguments{};
    for (std::size_t k = 0; k < count; ++k) {
      arguments[k] = kFlagArguments[k % 2 == 0 ? i / kTable : i % kTable];
    }
    one(arguments);
  }
  Random random(seed);
  for (long i = 0; i < randomCases; ++i) {
    Leave();
    std::array<double, count> arguments{};
    for (double& a : arguments) {
      a = random.Coin() ? kFlagArguments[random.Below(kTable)] : RandomFlagArgument(random);
    }
    one(arguments);
  }
  Leave();
  return tally;
}

struct FlagCase {
  const char* name;
  std::function<Tally(Judge, long, std::uint64_t)> run;
};

template <std::size_t count, typename Formula>
FlagCase Flags(const char* name, const Formula& formula) {
  return {name, [name, formula](Judge judge, long randomCases, std::uint64_t seed) {
            return RunFlags<count>(name, formula, judge, seed, randomCases);
          }};
}

// Constants near both ends of the doubles' range, degrees up to and beyond
// what the first pass decides, and orient2d beside them.
const std::vector<FlagCase>& FlagCases() {
  static const std::vector<FlagCase> cases = {
      Flags<2>("TinyScaledSum", kTinyScaledSum),
      Flags<2>("HugeScaledDifference", kHugeScaledDifference),
      Flags<3>("ScaledThereAndBack", kScaledThereAndBack),
      Flags<7>("SevenFactors", kSevenFactors),
      Flags<9>("NineFactors", kNineFactors),
      Flags<2>("SixteenthPower", kSixteenthPower),
      Flags<2>("SumBack", kSumBack),
      Flags<6>("Orient2d", kOrient2d),
  };
  return cases;
}

class FilterFlagsTest : public FilterTest, public ::testing::WithParamInterface<int> {
 protected:
  Tally Run(Judge judge, long randomCases) {
    const int formula = GetParam();
    return FlagCases()[static_cast<std::size_t>(formula)].run(
        judge, randomCases, 0xF1A6F100u + static_cast<unsigned>(formula));
  }
};

TEST_P(FilterFlagsTest, NoFlagBeyondTheOperatorFormAndTheFormulasOwnUnderflow) {
  const Tally tally = Run(Judge::kFlags, 512);
  EXPECT_EQ(tally.problems, 0) << "of " << tally.cases << " calls; first ones:\n" << tally.firstFew;
}

TEST_P(FilterFlagsTest, NoTrapWithTheOtherFlagsTrapsUnmasked) {
#if defined(NUXEXP_TEST_FILTER_TRAPS)
  const TrapScope scope;
  if (!scope.Available()) GTEST_SKIP() << "this processor does not trap";
  const Tally tally = Run(Judge::kTraps, 128);
  EXPECT_EQ(tally.problems, 0) << "of " << tally.cases << " calls; first ones:\n" << tally.firstFew;
#else
  GTEST_SKIP() << "the trap run needs glibc's feenableexcept on x86-64";
#endif
}

INSTANTIATE_TEST_SUITE_P(Formulas, FilterFlagsTest,
                         ::testing::Range(0, static_cast<int>(FlagCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(
                               FlagCases()[static_cast<std::size_t>(info.param)].name);
                         });

#endif  // NUXEXP_TEST_STATUS_FLAGS

#else  // NUXEXP_TEST_FILTER_WEAKENED

// ---- Teeth --------------------------------------------------------------

// With the bound weakened (2^-60 per operation instead of 2^-52) the first
// pass claims signs that the rounding errors decide: the differential must
// notice, on the predicates' hard inputs (the first four of FormulaCases()),
// and in the boxes far from the origin too: there the differences are
// exact, the first pass's bound follows them, and only the products' and
// the sums' rounding is left to be misjudged, which the skew lattices
// reach. With the first sums' error taken away instead, the formulas whose
// first sums round and nearly cancel (a shifted orient2d's, in the boxes
// too) are misjudged: there every formula is judged. With the expansions'
// sums keeping no error term, or the double-doubles' bound without their
// roundings, the exact stage is wrong where the filter leaves it a value
// near zero: the predicates' hard inputs show it.
#if defined(NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS)
int WeakenedFormulaCount() { return static_cast<int>(FormulaCases().size()); }
// Those cancellations are few in the boxes: 2048 inputs per class find some
// there, an emulator's 64 none.
long WeakenedCases(Generator generator) {
  return InTranslatedBox(generator) ? 2048 : CasesPerGenerator();
}
#else
int WeakenedFormulaCount() { return 4; }
long WeakenedCases(Generator) { return CasesPerGenerator(); }
#endif

TEST_F(FilterTest, TheWeakenedBoundIsCaught) {
  Tally total, translated;
  for (int formula = 0; formula < WeakenedFormulaCount(); ++formula) {
    for (Generator generator : kGenerators) {
      const Tally tally = FormulaCases()[static_cast<std::size_t>(formula)].run(
          generator, WeakenedCases(generator), SeedOf(formula, generator));
      total.Add(tally);
      if (InTranslatedBox(generator)) translated.Add(tally);
    }
  }
  EXPECT_GT(total.problems, 0) << "of " << total.cases
                               << " inputs, none was decided wrongly with the bound weakened";
  EXPECT_GT(translated.problems, 0)
      << "of " << translated.cases
      << " inputs in boxes far from the origin, none was decided wrongly with the bound weakened";
  std::printf(
      "the weakened bound breaks the contract %ld times, %ld of them far from the origin; "
      "first ones:\n%s",
      total.problems, translated.problems, total.firstFew.c_str());
}

#endif  // NUXEXP_TEST_FILTER_WEAKENED

}  // namespace
