// NUXExpFilter::Sign judged against the operator form (the formula on
// NUXExpInterval under a guard) and, where GMP exists for the target,
// against the exact sign over the reals, on inputs that a filter meets
// badly, from every entry mode, with and without flushed subnormals. For
// every case:
//  - a certain answer (Positive, Negative, Zero) is the exact sign;
//  - where the operator form is certain, Sign gives the same; where it is
//    not, Sign gives Undetermined or the exact sign;
//  - with an infinite or NaN argument, exactly the operator form's answer;
//  - a formula with / or Sqrt is left to the second pass: the operator
//    form's answer;
//  - exactly degenerate points on a small integer grid, about the origin or
//    in a box far from it, give Zero;
//  - afterwards the caller's control state is as it was, bit for bit.
// Built again with the bound weakened through a test seam, the same
// differential must find wrong signs: with 2^-60 per operation instead of
// 2^-52 (NUXEXP_TEST_FILTER_ERROR_PER_OPERATION), and with the error of a
// chain's first sum taken away, its rounded magnitude alone
// (NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS). Those builds run only the test
// that says so.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "FilterFormulas.h"
#include "FilterTestSupport.h"

namespace {

using namespace nuxexp_filter;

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

// Runs `cases` inputs of one generator through one formula from every
// entry state and notes each breach of the contract.
template <std::size_t count, Oracle oracle, Pass pass, OnDegenerate onDegenerate, typename Formula>
Tally RunFormula(const char* name, const Formula& formula, Kind kind, Generator generator,
                 long cases, std::uint64_t seed) {
  static_assert(count > 0, "a formula of the points");
  Random random(seed);
  Tally tally;
  const std::vector<EntryState> states = AllEntryStates();
  for (long i = 0; i < cases; ++i) {
    Leave();
    const Coordinates generated = Generate(kind, generator, random);
    std::array<double, count> arguments{};
    for (std::size_t k = 0; k < count; ++k) arguments[k] = generated[k];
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
      const NUXExpSign_t got = FilterSign(formula, arguments);
      const CallerState after = ReadCallerState();
      Leave();
      const char* problem = nullptr;
      if (!(after == before)) {
        problem = "the control state changed";
      } else if (!finite || pass == Pass::kSecondOnly) {
        if (got != operatorForm) problem = "not the operator form's answer";
      } else if (exactKnown && IsCertain(got) && got != exact) {
        problem = "WRONG: not the exact sign";
      } else if (IsCertain(operatorForm) && got != operatorForm) {
        problem = "less decisive than the operator form";
      } else if (got == NUXExpZero && operatorForm != NUXExpZero) {
        problem = "Zero where the operator form is not certain of it";
      } else if (onDegenerate == OnDegenerate::kVanishes && OnExactLattice(generator) &&
                 got != NUXExpZero) {
        problem = "an exact degeneracy on a small grid is not Zero";
      }
      if (problem == nullptr) continue;
      char line[160];
      std::snprintf(line, sizeof line, ": %s from %s, %s: got %s, operator form %s, exact %s",
                    problem, ModeName(state.mode), FlushName(state.flush), SignName(got),
                    SignName(operatorForm), exactKnown ? SignName(exact) : "unknown");
      tally.Note(std::string(name) + " [" + GeneratorName(generator) + "] " + Describe(arguments) +
                 line);
    }
  }
  Leave();
  return tally;
}

struct FormulaCase {
  const char* name;
  std::function<Tally(Generator, long, std::uint64_t)> run;
};

template <std::size_t count, Oracle oracle, Pass pass, OnDegenerate onDegenerate, typename Formula>
FormulaCase Case(const char* name, Kind kind, const Formula& formula) {
  return {name, [name, kind, formula](Generator generator, long cases, std::uint64_t seed) {
            return RunFormula<count, oracle, pass, onDegenerate>(name, formula, kind, generator,
                                                                 cases, seed);
          }};
}

// The four classic predicates, and formulas that exercise each operation
// that the first pass knows and the two that it leaves to the second.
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

#if defined(NUXEXP_TEST_FILTER_ERROR_PER_OPERATION) || \
    defined(NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS)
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
      const NUXExpSign_t got = FilterSign(kFourProducts, trap.arguments);
      Leave();
      EXPECT_TRUE(got == trap.exact || got == NUXExpUndetermined)
          << trap.what << " from " << ModeName(state.mode) << ", " << FlushName(state.flush)
          << ": got " << SignName(got) << ", exact " << SignName(trap.exact);
      if (IsCertain(operatorForm)) {
        EXPECT_EQ(got, operatorForm) << trap.what;
      }
    }
  }
}

// ---- Integer arguments --------------------------------------------------

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Int128;
using IntegerTypes = ::testing::Types<int, std::int64_t, std::uint64_t, Int128>;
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
    return "Int128";
  }
};

TYPED_TEST_SUITE(FilterIntegerTest, IntegerTypes, IntegerTypeNames);

// The binary digits that the generators use of a type: all but a few, so
// that the grids' sums stay in range.
template <typename Integer>
constexpr int kUsableDigits =
    std::numeric_limits<Integer>::digits > 120 ? 120 : std::numeric_limits<Integer>::digits - 1;

// A value below 2^bits (bits <= 120).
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

enum class IntegerInput { kRandom, kGrid, kNudgedGrid };

// Points of the kind in the type's range: random of every width, or an
// exactly degenerate grid scaled and moved far beyond 2^53 (and nudged by
// one unit, which no double there can hold).
template <typename Integer>
std::vector<Integer> IntegerPoints(Kind kind, IntegerInput input, Random& random) {
  constexpr int kDigits = kUsableDigits<Integer>;
  const std::size_t size = static_cast<std::size_t>(DimensionOf(kind) * PointsOf(kind));
  std::vector<Integer> c(size);
  if (input == IntegerInput::kRandom) {
    const int bits = 1 + static_cast<int>(random.Below(kDigits));
    for (Integer& x : c) x = RandomSigned<Integer>(random, bits);
    return c;
  }
  const std::vector<std::int64_t> grid = SmallGrid(kind, random);  // below 2^12
  const int offsetBits = kDigits - 1 - static_cast<int>(random.Below(8));
  const Integer scale = static_cast<Integer>(
      RandomMagnitude<Integer>(random, 1 + static_cast<int>(random.Below(offsetBits - 14))) + 1);
  const std::size_t dimension = static_cast<std::size_t>(DimensionOf(kind));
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

template <typename Formula, typename Integer, std::size_t count, std::size_t... indices>
NUXExpSign_t IntegerFilterSign(const Formula& formula, const std::array<Integer, count>& a,
                               std::index_sequence<indices...>) {
  return NUXExpFilter::Sign(formula, a[indices]...);
}

#if defined(NUXEXP_FILTER_EXACT_ORACLE)
template <typename Formula, typename Integer, std::size_t count, std::size_t... indices>
int IntegerExactSign(const Formula& formula, const std::array<Integer, count>& a,
                     std::index_sequence<indices...>) {
  return formula(ExactInteger(a[indices])...).Sign();
}
#endif

// In decimal, digit by digit (C++ division truncates, so the most negative
// value works too).
template <typename Integer>
std::string Decimal(Integer value) {
  std::string text;
  Integer rest = value;
  do {
    const int digit = static_cast<int>(rest % 10);
    text.insert(text.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    rest /= 10;
  } while (rest != 0);
  if constexpr (std::numeric_limits<Integer>::is_signed) {
    if (value < 0) text.insert(text.begin(), '-');
  }
  return text;
}

template <typename Integer, std::size_t count>
std::string DescribeIntegers(const std::array<Integer, count>& a) {
  std::string text = "(";
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ", ") + Decimal(a[i]);
  return text + ")";
}

template <typename Integer, std::size_t count, typename Formula>
void ExpectIntegersTakenExactly(const char* name, const Formula& formula, Kind kind) {
  const long cases = CasesPerGenerator();
  Random random(0x1A7E6E00u + count * 8 + std::numeric_limits<Integer>::digits);
  int failures = 0;
  for (IntegerInput input :
       {IntegerInput::kRandom, IntegerInput::kGrid, IntegerInput::kNudgedGrid}) {
    for (long i = 0; i < cases && failures < 8; ++i) {
      const std::vector<Integer> generated = IntegerPoints<Integer>(kind, input, random);
      std::array<Integer, count> arguments{};
      for (std::size_t k = 0; k < count; ++k) arguments[k] = generated[k];
      const auto indices = std::make_index_sequence<count>();
      int exact = input == IntegerInput::kGrid ? 0 : 2;  // 2: unknown
#if defined(NUXEXP_FILTER_EXACT_ORACLE)
      exact = IntegerExactSign(formula, arguments, indices);
#endif
      for (const EntryState& state : AllEntryStates()) {
        Enter(state);
        const CallerState before = ReadCallerState();
        const NUXExpSign_t got = IntegerFilterSign(formula, arguments, indices);
        const CallerState after = ReadCallerState();
        Leave();
        const bool good = after == before && (exact == 2 || !IsCertain(got) || got == exact);
        if (good) continue;
        ++failures;
        ADD_FAILURE() << name << " on " << IntegerTypeNames::GetName<Integer>(0) << " "
                      << DescribeIntegers(arguments) << " from " << ModeName(state.mode) << ", "
                      << FlushName(state.flush) << ": got " << SignName(got) << ", exact "
                      << (exact == 2 ? "unknown" : SignName(exact))
                      << (after == before ? "" : "; the control state changed");
      }
    }
  }
}

// Never rounded to one double: beyond 2^53 the answer is still never
// wrong, and an exact degeneracy is never given a sign.
TYPED_TEST(FilterIntegerTest, TakenExactlyBeyondTwoToThe53) {
  using Integer = TypeParam;
  ExpectIntegersTakenExactly<Integer, 6>("Orient2d", kOrient2d, Kind::kPlane3);
  ExpectIntegersTakenExactly<Integer, 8>("InCircle", kInCircle, Kind::kPlane4);
  ExpectIntegersTakenExactly<Integer, 12>("Orient3d", kOrient3d, Kind::kSpace4);
  ExpectIntegersTakenExactly<Integer, 15>("InSphere", kInSphere, Kind::kSpace5);
}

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
          << ModeName(state.mode) << ", " << FlushName(state.flush) << ": got " << SignName(got);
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
    EXPECT_EQ(collinear, NUXExpZero) << ModeName(state.mode) << ", " << FlushName(state.flush);
    EXPECT_EQ(turning, NUXExpPositive) << ModeName(state.mode) << ", " << FlushName(state.flush);
    // Three points of the diagonal, whatever the floats' values: collinear.
    EXPECT_EQ(floats, NUXExpZero) << ModeName(state.mode) << ", " << FlushName(state.flush);
  }
}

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
// too) are misjudged: there every formula is judged.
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
