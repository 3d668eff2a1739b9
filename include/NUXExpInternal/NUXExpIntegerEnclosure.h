// Internal: the tightest enclosure of an integer by doubles, for the
// constructors of NUXExpInterval from integers. Included by clients of
// either form, with any compiler: integer arithmetic, one conversion to
// double and, beyond 2^53, one conversion back.
#ifndef NUXEXP_INTERNAL_INTEGER_ENCLOSURE_H_
#define NUXEXP_INTERNAL_INTEGER_ENCLOSURE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "../NUXExpExport.h"
#include "NUXExpBitComparisons.h"
#include "NUXExpRegisterClasses.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

// The integer types, named one by one: bool, the character types, the
// standard integer types and, where the compiler has them, the 128-bit ones
// (which strict -std=c++17 leaves out of std::is_integral). The list comes
// before any std::numeric_limits: overload resolution tries the implicit
// constructors against the type of every operand that meets an interval,
// and reading numeric_limits of a class type there would instantiate it
// before a specialisation declared later (C++20's standard library declares
// some for class types of its own), which makes the program ill-formed.
#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 SignedInt128;
__extension__ typedef unsigned __int128 UnsignedInt128;
template <typename Type>
inline constexpr bool kIsIntegerType =
    std::is_integral_v<Type> || std::is_same_v<std::remove_cv_t<Type>, SignedInt128> ||
    std::is_same_v<std::remove_cv_t<Type>, UnsignedInt128>;
#else
template <typename Type>
inline constexpr bool kIsIntegerType = std::is_integral_v<Type>;
#endif

// The integer types that the constructors take: those above, each of whose
// values a double's exponent range holds.
template <typename Type>
constexpr bool IsEnclosedInteger() {
  if constexpr (kIsIntegerType<Type>) {
    return std::numeric_limits<Type>::digits <= 1023;
  } else {
    return false;
  }
}
template <typename Integer>
inline constexpr bool kIsEnclosedInteger = IsEnclosedInteger<Integer>();

// The two doubles around an integer: [n, n] where a double holds n, else
// the largest double below n and the smallest above it.
struct IntegerEnclosure {
  double lower;
  double upper;
};

// An integer of at most 53 binary digits converts exactly: the double
// itself, and no test. Wider ones, which may not:
//  1. d = n converted, rounded in whatever mode is in force (or folded at
//     compile time, rounded to nearest): either neighbour of n, or n.
//  2. d is then hidden from the optimiser, so that a compiler (with a
//     caller's -ffast-math) cannot fold the round trip n -> d -> n to n.
//  3. d is an integer. At or above 2^digits it is beyond the type, so above
//     n; elsewhere the conversion back is exact (below, d is at least the
//     least value of the type, -2^digits for a signed one, as rounding is
//     monotone), and comparing it with n says whether d is below, at or
//     above n. The conversion back takes +0 in place of a d beyond the
//     type, chosen on the bits, so that no path, speculated or not, ever
//     converts a value out of range (which would raise the invalid flag).
//  4. The neighbour on the other side of n is one unit of the bits away:
//     toward zero for a negative d, away from it for a positive one. d is
//     never zero there (zero converts exactly, and is made +0).
// Only the first conversion can raise a status flag, inexact; the mode in
// force is neither read nor changed.
template <typename Integer>
inline IntegerEnclosure EnclosureOfInteger(Integer n) {
  using Limits = std::numeric_limits<Integer>;
  static_assert(kIsEnclosedInteger<Integer>, "an integer type whose values a double holds");
  double d = static_cast<double>(n);
  if constexpr (Limits::digits <= 53) {
    KeepScalar(d);  // as the constructor from a double keeps its value
    return {d, d};
  } else {
    HideFromOptimizer(d);
    std::uint64_t bits = BitsOf(d);
    // Zero as +0: some conversions subtract a magic constant, and give -0
    // when rounding down (clang's of a 64-bit unsigned integer on x86-64
    // without AVX-512). An unsigned integer's double is never below zero.
    if constexpr (Limits::is_signed) {
      bits = bits == kSignBit ? 0 : bits;
    } else {
      bits &= ~kSignBit;
    }
    // 2^digits and every positive double from there up to +inf.
    constexpr std::uint64_t kBeyondBits = std::uint64_t{1023 + Limits::digits} << 52;
    const bool beyond = bits >= kBeyondBits && bits < kSignBit;
    const Integer back = static_cast<Integer>(DoubleOf(beyond ? 0 : bits));
    const std::uint64_t above = static_cast<std::uint64_t>(beyond || back > n);
    const std::uint64_t below = static_cast<std::uint64_t>(!beyond && back < n);
    // One unit of the bits toward +inf: +1 for a positive d, -1 for a
    // negative one.
    const std::uint64_t unitUp = std::uint64_t{1} - ((bits >> 63) << 1);
    return {DoubleOf(bits - above * unitUp), DoubleOf(bits + below * unitUp)};
  }
}

// How many doubles hold an integer of `digits` binary digits exactly: one,
// or for more than 53 its top 52 and, in as many parts again, the rest.
constexpr std::size_t PartCount(int digits) {
  return digits <= 53 ? 1 : 1 + PartCount(digits - 52);
}

// The parts of an integer with at most `digits` binary digits in its value,
// largest first, each exact as a double: the value less its low digits has
// 52 significant ones. Their sum is the integer, never rounded.
//   ExactPartsOf<63>(int64_t{(1LL << 60) + 1})   // {2^60, 1}
template <int digits, typename Integer, std::size_t count = PartCount(digits)>
std::array<double, count> ExactPartsOf(Integer value) {
  if constexpr (count == 1) {
    return {static_cast<double>(value)};
  } else {
    constexpr int kLowDigits = digits - 52;
    const Integer low = value & ((Integer{1} << kLowDigits) - 1);
    const std::array<double, count - 1> rest = ExactPartsOf<kLowDigits>(low);
    std::array<double, count> parts{static_cast<double>(value - low)};
    for (std::size_t i = 0; i + 1 < count; ++i) parts[i + 1] = rest[i];
    return parts;
  }
}

// The bounds of a pair of arguments of which at least one is an integer and
// the other an integer, a float or a double: an integer's enclosure gives
// the lower bound its own lower end and the upper bound its upper end, so
// that [lower, upper] holds every value between them; a float or a double
// is the bound as given.
template <typename Argument>
inline constexpr bool kIsIntegerOrFloating =
    kIsEnclosedInteger<Argument> || std::is_same_v<Argument, double> ||
    std::is_same_v<Argument, float>;
template <typename Lower, typename Upper>
inline constexpr bool kIsPairWithInteger =
    (kIsEnclosedInteger<Lower> ||
     kIsEnclosedInteger<Upper>)&&kIsIntegerOrFloating<Lower>&& kIsIntegerOrFloating<Upper>;

template <typename Argument>
inline double LowerBoundOf(Argument argument) {
  if constexpr (kIsEnclosedInteger<Argument>) {
    return EnclosureOfInteger(argument).lower;
  } else {
    return static_cast<double>(argument);
  }
}
template <typename Argument>
inline double UpperBoundOf(Argument argument) {
  if constexpr (kIsEnclosedInteger<Argument>) {
    return EnclosureOfInteger(argument).upper;
  } else {
    return static_cast<double>(argument);
  }
}

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_INTEGER_ENCLOSURE_H_
