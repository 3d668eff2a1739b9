// The constructors from integers: which constructor each conversion picks
// (checked at compile time), and fixed enclosures beyond 2^53 from every
// entry mode, with the mode and the status flags they leave. The GMP
// differential (IntervalIntegerDifferentialTest.cpp) judges many more.
#include <cfenv>
#include <climits>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "RoundingTestSupport.h"

namespace {

#if defined(__SIZEOF_INT128__) && !defined(__STRICT_ANSI__)
// The macro gates each later use of the 128-bit types: the two compile-time checks, a test of
// their own and two entries of the flag test. A target or language mode without them still
// compiles the rest.
#define NUXEXP_TEST_INT128 1
// Named through __extension__, which -Wpedantic accepts.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
#endif

// Every integer type converts implicitly, as every floating type did and
// does; a two-argument interval takes any pair of integers, floats and
// doubles.
static_assert(std::is_convertible_v<bool, NUXExpInterval>);
// char, signed char and unsigned char are three distinct types, so a check on one says nothing of
// the others.
static_assert(std::is_convertible_v<char, NUXExpInterval>);
static_assert(std::is_convertible_v<signed char, NUXExpInterval>);
static_assert(std::is_convertible_v<unsigned char, NUXExpInterval>);
static_assert(std::is_convertible_v<char16_t, NUXExpInterval>);
static_assert(std::is_convertible_v<wchar_t, NUXExpInterval>);
static_assert(std::is_convertible_v<short, NUXExpInterval>);
static_assert(std::is_convertible_v<unsigned short, NUXExpInterval>);
static_assert(std::is_convertible_v<int, NUXExpInterval>);
static_assert(std::is_convertible_v<unsigned, NUXExpInterval>);
static_assert(std::is_convertible_v<long, NUXExpInterval>);
static_assert(std::is_convertible_v<unsigned long, NUXExpInterval>);
// long and long long stay distinct types even where both have 64 bits, and std::int64_t names just
// one of them. An overload set written for the fixed-width types alone could leave the other
// ambiguous.
static_assert(std::is_convertible_v<long long, NUXExpInterval>);
static_assert(std::is_convertible_v<unsigned long long, NUXExpInterval>);
static_assert(std::is_convertible_v<const std::int64_t&, NUXExpInterval>);
static_assert(std::is_convertible_v<float, NUXExpInterval>);
static_assert(std::is_convertible_v<double, NUXExpInterval>);
#if defined(NUXEXP_TEST_INT128)
static_assert(std::is_convertible_v<Int128, NUXExpInterval>);
static_assert(std::is_convertible_v<UInt128, NUXExpInterval>);
#endif
static_assert(std::is_constructible_v<NUXExpInterval, int, int>);
static_assert(std::is_constructible_v<NUXExpInterval, int, double>);
static_assert(std::is_constructible_v<NUXExpInterval, double, int>);
static_assert(std::is_constructible_v<NUXExpInterval, float, std::uint64_t>);
static_assert(std::is_constructible_v<NUXExpInterval, std::int64_t, std::uint64_t>);
static_assert(std::is_constructible_v<NUXExpInterval, double, double>);
// A pointer converts implicitly to bool, so a plain constructor from bool would let a string
// literal become an interval. This check fails if that path opens.
static_assert(!std::is_convertible_v<const char*, NUXExpInterval>);

// The binary operators take an integer on either side, as they take a
// double.
template <typename Left, typename Right, typename = void>
struct Multipliable : std::false_type {};
// Chosen only when the product compiles; otherwise substitution fails and the primary template
// answers false. The product must also be exactly an NUXExpInterval: a reference or another
// arithmetic type gives false.
template <typename Left, typename Right>
struct Multipliable<Left, Right,
                    std::void_t<decltype(std::declval<Left>() * std::declval<Right>())>>
    : std::is_same<decltype(std::declval<Left>() * std::declval<Right>()), NUXExpInterval> {};
static_assert(Multipliable<NUXExpInterval, int>::value);
// With the integer on the left, no member operator of the interval can be found, so this needs a
// non-member operator that admits the conversion.
static_assert(Multipliable<int, NUXExpInterval>::value);
static_assert(Multipliable<NUXExpInterval, std::uint64_t>::value);
static_assert(Multipliable<std::int64_t, NUXExpInterval>::value);
static_assert(Multipliable<NUXExpInterval, double>::value);
static_assert(Multipliable<float, NUXExpInterval>::value);

// An integer hidden from the compiler, so that its conversion runs in the
// mode in force.
template <typename Integer>
Integer Hidden(Integer value) {
  // The volatile object holds an integer, so storing and reading it back involves no rounding.
  // Only the later conversion to double can depend on the mode.
  volatile Integer hidden = value;
  return hidden;
}

using IntervalIntegerTest = RoundingModeTest;

TEST_F(IntervalIntegerTest, ConversionsKeepTheirMeaning) {
  const NUXExpInterval fromFloat(1.5f), fromInt(2), twoInts(1, 2), intAndDouble(1, 2.5);
  const NUXExpInterval assigned = 3;
  EXPECT_EQ(fromFloat.LowerBound(), 1.5);
  EXPECT_EQ(fromFloat.UpperBound(), 1.5);
  EXPECT_EQ(fromInt.LowerBound(), 2.0);
  EXPECT_EQ(fromInt.UpperBound(), 2.0);
  EXPECT_EQ(assigned.LowerBound(), 3.0);
  EXPECT_EQ(assigned.UpperBound(), 3.0);
  EXPECT_EQ(twoInts.LowerBound(), 1.0);
  EXPECT_EQ(twoInts.UpperBound(), 2.0);
  EXPECT_EQ(intAndDouble.LowerBound(), 1.0);
  EXPECT_EQ(intAndDouble.UpperBound(), 2.5);
  const NUXExpInterval x(1, 2);
  // The factor comes as int, unsigned and long long and from both sides. Each product is [1, 2] *
  // 3 = [3, 6], exact in double, so the ends can be compared for equality.
  const NUXExpInterval products[] = {x * 3, 3 * x, x * 3u, 3LL * x};
  for (const NUXExpInterval& product : products) {
    EXPECT_EQ(product.LowerBound(), 3.0);
    EXPECT_EQ(product.UpperBound(), 6.0);
  }
  // Subtracting an interval swaps its ends: 10 - [1, 2] is [10 - 2, 10 - 1] = [8, 9].
  const NUXExpInterval sum = x + 2.5, difference = 10 - x, quotient = x / 2;
  EXPECT_EQ(sum.LowerBound(), 3.5);
  EXPECT_EQ(sum.UpperBound(), 4.5);
  EXPECT_EQ(difference.LowerBound(), 8.0);
  EXPECT_EQ(difference.UpperBound(), 9.0);
  EXPECT_EQ(quotient.LowerBound(), 0.5);
  EXPECT_EQ(quotient.UpperBound(), 1.0);
  const NUXExpInterval yes(true), no(false), letter('A');
  EXPECT_EQ(yes.LowerBound(), 1.0);
  EXPECT_EQ(no.UpperBound(), 0.0);
  EXPECT_EQ(letter.LowerBound(), 65.0);
  SetModeDirectly(NUXExpRounding::NearestMode);
}

struct IntegerCase {
  // The exact input. The expected ends must follow from the spacing of doubles: from 2^62 to 2^63
  // it is 2^(62 - 52) = 1024, so INT64_MAX = 2^63 - 1 lies between 2^63 - 1024 and 2^63, while
  // INT64_MIN = -2^63 is itself a double and has equal ends.
  std::int64_t value;
  double lower, upper;
};

// 2^53 + 1 is a tie, and round-to-nearest-even picks 2^53 (below); 2^53 + 3
// picks 2^53 + 4 (above).
constexpr IntegerCase kSignedCases[] = {
    {0, 0.0, 0.0},
    {-7, -7.0, -7.0},
    {(INT64_C(1) << 53), 0x1p53, 0x1p53},
    {(INT64_C(1) << 53) - 1, 0x1p53 - 1, 0x1p53 - 1},
    {(INT64_C(1) << 53) + 1, 0x1p53, 0x1p53 + 2},
    {(INT64_C(1) << 53) + 3, 0x1p53 + 2, 0x1p53 + 4},
    {-(INT64_C(1) << 53) - 1, -0x1p53 - 2, -0x1p53},
    {-(INT64_C(1) << 53) - 3, -0x1p53 - 4, -0x1p53 - 2},
    {(INT64_C(1) << 62) + 1, 0x1p62, 0x1p62 + 1024},
    {INT64_MAX, 0x1p63 - 1024, 0x1p63},
    {INT64_MIN, -0x1p63, -0x1p63},
    {INT64_MIN + 1, -0x1p63, -0x1p63 + 1024},
};

TEST_F(IntervalIntegerTest, SignedEnclosuresFromEveryEntryMode) {
  for (const IntegerCase& c : kSignedCases) {
    for (Mode entryMode : kAllModes) {
      SetModeDirectly(entryMode);
      SetPlainArithmeticMode(entryMode);
      // The first conversion is open to evaluation at compile time, where the mode in force does
      // not count; the second has to read its operand at run time. Both must give the same ends.
      const NUXExpInterval folded(c.value), computed(Hidden(c.value));
      // Read before the two resets below, which would overwrite what the constructors left.
      const Mode modeAfter = ModeInForce();
      // Nearest mode is back before the expectations run, so comparing and printing doubles does
      // not happen in a directed mode.
      SetPlainArithmeticMode(NUXExpRounding::NearestMode);
      SetModeDirectly(NUXExpRounding::NearestMode);
      EXPECT_EQ(modeAfter, entryMode);
      for (const NUXExpInterval& x : {folded, computed}) {
        // Comparing bits tells +0 from -0, which compare equal as doubles; the row for 0 depends
        // on this.
        EXPECT_EQ(Bits(x.LowerBound()), Bits(c.lower))
            << c.value << " from " << ModeName(entryMode);
        EXPECT_EQ(Bits(x.UpperBound()), Bits(c.upper))
            << c.value << " from " << ModeName(entryMode);
      }
    }
  }
}

TEST_F(IntervalIntegerTest, UnsignedAndPairEnclosuresFromEveryEntryMode) {
  for (Mode entryMode : kAllModes) {
    SetModeDirectly(entryMode);
    SetPlainArithmeticMode(entryMode);
    // From 2^63 to 2^64 doubles are 2^11 = 2048 apart, so 2^64 - 1 gives [2^64 - 2048, 2^64]. The
    // shift binds tighter than the bitwise or, so the second value is 2^63 + 1, beyond the signed
    // range, and gives [2^63, 2^63 + 2048].
    const NUXExpInterval top(Hidden(UINT64_MAX)), aboveSigned(Hidden(std::uint64_t{1} << 63 | 1));
    // A pair keeps the lower end of its first value and the upper end of its second: -2^63 + 1
    // goes down to -2^63, and 2^63 - 1 goes up to 2^63.
    const NUXExpInterval pair(Hidden(INT64_MIN + 1), Hidden(INT64_MAX));
    // Only the integer end needs widening here, down to 2^63 - 1024; the double is already exact.
    const NUXExpInterval mixed(Hidden(INT64_MAX), 0x1p64);
    // Some conversions of a 64-bit unsigned zero give -0 when rounding
    // down; the enclosure is +0 all the same.
    const NUXExpInterval zero(Hidden(std::uint64_t{0})), zeros(Hidden(0ull), Hidden(0ull));
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    SetModeDirectly(NUXExpRounding::NearestMode);
    for (const NUXExpInterval& z : {zero, zeros}) {
      // Zero bits are the pattern of +0; -0 has its sign bit set and would fail.
      EXPECT_EQ(Bits(z.LowerBound()), 0u) << ModeName(entryMode);
      EXPECT_EQ(Bits(z.UpperBound()), 0u) << ModeName(entryMode);
    }
    EXPECT_EQ(top.LowerBound(), 0x1p64 - 2048) << ModeName(entryMode);
    EXPECT_EQ(top.UpperBound(), 0x1p64) << ModeName(entryMode);
    EXPECT_EQ(aboveSigned.LowerBound(), 0x1p63) << ModeName(entryMode);
    EXPECT_EQ(aboveSigned.UpperBound(), 0x1p63 + 2048) << ModeName(entryMode);
    EXPECT_EQ(pair.LowerBound(), -0x1p63) << ModeName(entryMode);
    EXPECT_EQ(pair.UpperBound(), 0x1p63) << ModeName(entryMode);
    EXPECT_EQ(mixed.LowerBound(), 0x1p63 - 1024) << ModeName(entryMode);
    EXPECT_EQ(mixed.UpperBound(), 0x1p64) << ModeName(entryMode);
  }
}

#if defined(NUXEXP_TEST_INT128)
TEST_F(IntervalIntegerTest, ExtendedIntegerEnclosures) {
  // All ones is 2^128 - 1. Doubles just below 2^128 are 2^(127 - 52) = 2^75 apart, which gives the
  // lower end expected of x.
  const UInt128 top = ~static_cast<UInt128>(0);
  // The shift leaves 2^127 - 1, the largest signed value, where the spacing is 2^74.
  const Int128 most = static_cast<Int128>(top >> 1);
  for (Mode entryMode : kAllModes) {
    SetModeDirectly(entryMode);
    SetPlainArithmeticMode(entryMode);
    // Negating first and then subtracting 1 reaches -2^127 without overflow, since 2^127 itself
    // does not fit the signed type. That power of two is exact, while -most = -2^127 + 1 needs two
    // different ends.
    const NUXExpInterval x(Hidden(top)), y(Hidden(most)), z(Hidden(-most - 1)), w(Hidden(-most));
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    SetModeDirectly(NUXExpRounding::NearestMode);
    EXPECT_EQ(x.LowerBound(), 0x1p128 - 0x1p75) << ModeName(entryMode);
    EXPECT_EQ(x.UpperBound(), 0x1p128) << ModeName(entryMode);
    EXPECT_EQ(y.LowerBound(), 0x1p127 - 0x1p74) << ModeName(entryMode);
    EXPECT_EQ(y.UpperBound(), 0x1p127) << ModeName(entryMode);
    EXPECT_EQ(z.LowerBound(), -0x1p127) << ModeName(entryMode);
    EXPECT_EQ(z.UpperBound(), -0x1p127) << ModeName(entryMode);
    EXPECT_EQ(w.LowerBound(), -0x1p127) << ModeName(entryMode);
    EXPECT_EQ(w.UpperBound(), -0x1p127 + 0x1p74) << ModeName(entryMode);
  }
}
#endif

// Inexact is the only status flag an enclosure may raise: the conversion
// back to the integer type is exact and never out of range.
#if !defined(__wasm__)
TEST_F(IntervalIntegerTest, RaisesNoFlagButInexact) {
  for (Mode entryMode : kAllModes) {
    SetModeDirectly(entryMode);
    SetPlainArithmeticMode(entryMode);
    // Cleared after the mode is set and just before the conversions, so the flags read below
    // belong to them.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Several of these round up to a power of two just past their type: INT64_MAX becomes 2^63 in
    // nearest or upward mode, and casting that back to std::int64_t would raise the invalid flag.
    const NUXExpInterval values[] = {
      NUXExpInterval(Hidden(INT64_MAX)),
      NUXExpInterval(Hidden(INT64_MIN)),
      NUXExpInterval(Hidden(UINT64_MAX)),
      NUXExpInterval(Hidden(std::uint64_t{1} << 63)),
      NUXExpInterval(Hidden((INT64_C(1) << 53) + 1)),
#if defined(NUXEXP_TEST_INT128)
      NUXExpInterval(Hidden(~static_cast<UInt128>(0))),
      NUXExpInterval(Hidden(static_cast<Int128>(~static_cast<UInt128>(0) >> 1))),
#endif
    };
    // Read before the modes are reset, with inexact masked out because values such as 2^53 + 1
    // have no exact double.
    const int raised = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT);
    SetPlainArithmeticMode(NUXExpRounding::NearestMode);
    SetModeDirectly(NUXExpRounding::NearestMode);
    EXPECT_EQ(raised, 0) << "from " << ModeName(entryMode);
    // INT64_MAX is not a double, so its two ends must differ.
    EXPECT_LT(values[0].LowerBound(), values[0].UpperBound());
  }
  // Drops the inexact flag that these conversions may leave, so it does not carry over into later
  // tests.
  std::feclearexcept(FE_ALL_EXCEPT);
}
#endif

}  // namespace
