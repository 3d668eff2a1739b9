/// @file
/// @brief The certain sign of a formula over doubles, at nearly the cost of the
/// formula in plain double: the filter in front of an exact predicate.
#ifndef NUXEXP_FILTER_H_
#define NUXEXP_FILTER_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "NUXExpInternal/NUXExpBoundedDouble.h"
#include "NUXExpInternal/NUXExpControlWord.h"
#include "NUXExpInternal/NUXExpGuardedInterval.h"
#include "NUXExpInterval.h"
#include "NUXExpIntervalFunctions.h"
#include "NUXExpRounding.h"

#if defined(_WIN32) || defined(NUXEXP_SOFT_ROUNDING)
#define NUXEXP_INTERNAL_TIGHT_PASS __attribute__((noinline))
#else
#define NUXEXP_INTERNAL_TIGHT_PASS __attribute__((noinline, flatten))
#endif

NUXEXP_BEGIN_NAMESPACE

class NUXExpExact;

namespace NUXExpFilterDetail {

template <typename Argument>
inline constexpr bool kIsFloating =
    std::is_same_v<Argument, double> || std::is_same_v<Argument, float>;

template <typename Argument>
inline constexpr bool kIsInteger = NUXExpPlatform::kIsIntegerType<Argument>;

template <typename Argument>
inline constexpr bool kIsScalar = kIsFloating<Argument> || kIsInteger<Argument>;

// A point held as an array of coordinates, each a scalar above: passed to
// the formula as an array of the pass's numbers.
template <typename Argument>
struct ArrayOfScalars : std::false_type {};
template <typename Scalar, std::size_t size>
struct ArrayOfScalars<std::array<Scalar, size>> : std::bool_constant<kIsScalar<Scalar>> {};

template <typename Argument>
inline constexpr bool kIsArgument = kIsScalar<Argument> || ArrayOfScalars<Argument>::value;

template <typename Argument>
constexpr std::size_t PartCountOf() {
  if constexpr (kIsInteger<Argument>) {
    return NUXExpPlatform::PartCount(std::numeric_limits<Argument>::digits);
  } else if constexpr (ArrayOfScalars<Argument>::value) {
    return std::tuple_size_v<Argument> * PartCountOf<typename Argument::value_type>();
  } else {
    return 1;
  }
}

// The parts of every argument in one array, in order.
template <std::size_t... counts>
std::array<double, (counts + ...)> Concatenated(const std::array<double, counts>&... parts) {
  std::array<double, (counts + ...)> all{};
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(next)),
    next += counts),
   ...);
  return all;
}

// An argument as the doubles that hold it exactly: a float's own value
// whatever the caller's flush bits; an integer of more than 53 binary
// digits as its exact parts, never rounded to one double; an array as its
// elements' parts, in order.
template <typename Argument>
std::array<double, PartCountOf<Argument>()> PartsOfArgument(const Argument& argument) {
  if constexpr (kIsInteger<Argument>) {
    return NUXExpPlatform::ExactPartsOf<std::numeric_limits<Argument>::digits>(argument);
  } else if constexpr (std::is_same_v<Argument, float>) {
    return {NUXExpPlatform::ExactDoubleOfFloat(argument)};
  } else if constexpr (ArrayOfScalars<Argument>::value) {
    return std::apply(
        [](const auto&... elements) { return Concatenated(PartsOfArgument(elements)...); },
        argument);
  } else {
    return {argument};
  }
}

// An argument as the number of a pass. In the first pass and its shape, a
// point of its own, or the sum of its parts in that number's arithmetic;
// in the second, an integer is enclosed as NUXExpInterval(n) encloses it,
// rounded once each way, where a sum of its parts would round twice. An
// array as an array of such numbers.
template <typename Number, typename Argument>
auto NumberOf(const Argument& argument) {
  if constexpr (ArrayOfScalars<Argument>::value) {
    return std::apply(
        [](const auto&... elements) {
          return std::array<Number, sizeof...(elements)>{NumberOf<Number>(elements)...};
        },
        argument);
  } else if constexpr (std::is_same_v<Number, NUXExpGuardedInterval>) {
    if constexpr (kIsInteger<Argument>) {
      return Number(argument);
    } else {
      return Number(PartsOfArgument(argument)[0]);
    }
  } else {
    const auto parts = PartsOfArgument(argument);
    Number number = Number::Argument(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) number = number + Number::Argument(parts[i]);
    return number;
  }
}

// Every argument as the number of a pass, held here, so that the formula
// receives lvalues (its parameters may be references).
template <typename Number, typename... Arguments>
using NumbersOf = std::tuple<decltype(NumberOf<Number>(std::declval<const Arguments&>()))...>;

// What runs where the second pass cannot decide: nothing here; the exact
// stage (NUXExpExact.h) passes its own, which is called from the first
// pass with the arguments still in its registers. After the second pass,
// not before: on a grid of small integers the intervals are exact and
// decide a zero for less than the exact stage would.
struct NothingAfter {
  template <std::size_t... indices, typename Formula, typename... Arguments>
  static NUXExpSign_t Sign(std::index_sequence<indices...>, const Formula&, Arguments...) {
    return NUXExpUndetermined;
  }
};

}  // namespace NUXExpFilterDetail

/// @brief The certain sign of a formula over doubles, at nearly the cost of
/// the formula in plain double: the filter in front of an exact predicate.
///
///     NUXExpSign_t s = NUXExpFilter::Sign(
///         [](auto ax, auto ay, auto bx, auto by, auto cx, auto cy) {
///           return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
///         },
///         ax, ay, bx, by, cx, cy);
///     if (s == NUXExpUndetermined) {
///       // decide exactly
///     }
///
/// The formula is a generic callable (a lambda with auto parameters), called
/// with one number per argument, and it returns the number type it is given.
/// It is called first on the formula's shape alone (its operations, degree
/// and constants; no value, and at no cost where it is inlined), then in at
/// most two passes:
///  1. On NUXExpBoundedDouble, only where the shape and the arguments' range
///       let its bound decide: every operation rounded in whatever mode the
///       caller's thread is in, beside an a-priori bound on the error of the
///       result (NUXExpInternal/NUXExpBoundedDouble.h derives it). Where the
///       value clears the bound, that sign is the answer. This pass reads and
///       writes no control register and no thread-local field, and holds in
///       every rounding mode, with flush-to-zero and denormals-are-zero, and
///       under the caller's -ffast-math. It decides where the arguments' sum
///       of magnitudes stays far enough below overflow for the formula's
///       degree (for orient2d below 2^507, for insphere below 2^200), and
///       where the value clears an error bound of about 2^-52 per operation
///       times the formula on the magnitudes, each argument's at least 2^-128.
///  2. Only where the first cannot decide: the same formula on intervals
///       inside a guard of its own, which makes the mode downward and sets
///       flush-to-zero and denormals-are-zero aside for the whole formula
///       (the mode-free back end also makes the hardware round to nearest
///       there on x86 and aarch64, as its error-free transformations need),
///       and its Sign(). Its bounds are the operators' bit for bit, computed
///       in line without the per-operator probe of the mode and flush test
///       that the guard makes unnecessary.
///
/// The answer, for every input:
///  - NUXExpPositive, NUXExpNegative or NUXExpZero is the sign of the
///      formula's exact value over the reals, never a guess;
///  - where the formula on NUXExpInterval under a guard gives one of those
///      three, Sign gives the same; where that gives NUXExpUndetermined, Sign
///      gives NUXExpUndetermined or the exact sign;
///  - with an infinite or NaN argument, exactly what the formula on
///      NUXExpInterval gives;
///  - afterwards the rounding mode and every other control bit are as they
///      were (on 32-bit x86 the x87 unit's too);
///  - status flags: inexact; overflow, invalid and division by zero only
///      where the formula on intervals raises them; underflow only where it
///      does, or where the formula on plain doubles in the caller's mode
///      does (a product of its own values below 2^-1022, or with
///      flush-to-zero a subnormal flushed). A trap unmasked for any other
///      flag never fires.
///
/// Arguments are doubles, floats and integers of any width, taken exactly:
/// a float below 2^-126 too, whatever denormals-are-zero says; an integer
/// beyond 2^53 is the sum of parts that doubles hold exactly (its
/// enclosure, in the second pass), never rounded to one double. A point
/// held as a std::array of those reaches the formula as a std::array of
/// numbers, with the same guarantees:
///
///     NUXExpFilter::Sign([](const auto& a, const auto& b, const auto& c) {
///       return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
///     }, pa, pb, pc);   // std::array<double, 2> pa, pb, pc
///
/// Any other type (a long double, a struct of the caller's) does not
/// compile, with one message. A float that the formula captures is
/// converted where the formula uses it, as the caller's flags convert it:
/// pass it as an argument instead.
///
/// In the formula: + - * between numbers and constants on either side, the
/// compound assignments += -= *=, unary plus and minus, Square, Abs, Min and
/// Max are decided by the first pass; / (and /=) and Sqrt compile and leave
/// the decision to the second. Parameters may be values or references. A
/// number declared without a value (`decltype(a) sum;`) is the constant zero
/// in every pass. A branch on a value does not compile. A constant is a
/// double, a float or an integer, taken exactly (an integer beyond 2^53 as
/// its exact parts, enclosed in the second pass); a long double, as an
/// argument or in the formula, does not compile. A constant whose magnitude
/// is subnormal, infinite or NaN leaves the decision to the second pass, and
/// so do formulas so deep (2^20 operations on a chain) or of so high a
/// degree that no argument range is safe.
///
/// The first pass is one flattened function; clang flattens one level of
/// calls only, so with clang a formula's own helper functions should be
/// marked `__attribute__((always_inline))`, or they stay calls that pass the
/// numbers through memory.
///
/// Header-only in both forms of the library: both passes are compiled into
/// the caller, the second on the operators' own bound formulas. It needs g++
/// or clang, as the header-only form does.
class NUXExpFilter {
 public:
  /// The sign of formula(arguments...) over the reals, or NUXExpUndetermined
  /// (see the class).
  ///
  ///     NUXExpFilter::Sign([](auto a, auto b) { return a * a - b; }, 3.0, 9.0)
  ///         // NUXExpZero, by the second pass
  template <typename Formula, typename... Arguments>
  static NUXExpSign_t Sign(const Formula& formula, Arguments... arguments) {
    return Decide<NUXExpFilterDetail::NothingAfter>(formula, arguments...);
  }

 private:
  friend class NUXExpExact;

  template <typename After, typename Formula, typename... Arguments>
  static NUXExpSign_t Decide(const Formula& formula, Arguments... arguments) {
    // Checked before the formula is called, so that this is the first
    // error, and the only one.
    constexpr bool kArgumentsTaken = (NUXExpFilterDetail::kIsArgument<Arguments> && ...);
    static_assert(kArgumentsTaken, NUXEXP_INTERNAL_NO_LONG_DOUBLE);
    if constexpr (kArgumentsTaken) {
      return FirstPass<After>(std::index_sequence_for<Arguments...>(), formula, arguments...);
    } else {
      return NUXExpUndetermined;
    }
  }

  // The first pass, flattened: the formula and every helper that it calls
  // are compiled into it, whatever the compiler's inlining would choose, so
  // that the formula's shape is a constant there and every value stays in
  // a register. The formula is called here directly: clang flattens one
  // level of calls only, so the formula's own helpers stay calls there
  // unless they are marked always-inline (examples/Determinants.h marks
  // its own).
  template <typename After, std::size_t... indices, typename Formula, typename... Arguments>
  __attribute__((flatten)) static NUXExpSign_t FirstPass(std::index_sequence<indices...>,
                                                         const Formula& formula,
                                                         Arguments... arguments) {
    using namespace NUXExpFilterDetail;
    using Shape = NUXExpBoundedDouble::Shape;
    NumbersOf<Shape, Arguments...> shapes{NumberOf<Shape>(arguments)...};
    const auto shape = formula(std::get<indices>(shapes)...);
    static_assert(std::is_same_v<std::decay_t<decltype(shape)>, Shape>,
                  "the formula must return the number type that it is called with");
    // The arguments' magnitudes summed: every part of each.
    double magnitudes = 0.0;
    if constexpr (sizeof...(Arguments) > 0) {
      const auto parts = Concatenated(PartsOfArgument(arguments)...);
      magnitudes = NUXExpBoundedDouble::MagnitudeOfArguments(parts);
    }
    // Only where the bound can decide is any value computed: elsewhere the
    // lanes could raise flags that the formula on intervals does not.
    if (__builtin_expect(shape.Decides(magnitudes), 1)) {
      NumbersOf<NUXExpBoundedDouble, Arguments...> numbers{
          NumberOf<NUXExpBoundedDouble>(arguments)...};
      const auto value = formula(std::get<indices>(numbers)...);
      static_assert(std::is_same_v<std::decay_t<decltype(value)>, NUXExpBoundedDouble>,
                    "the formula must return the number type that it is called with");
      const int sign = value.CertainSign(magnitudes);
      if (__builtin_expect(sign != 0, 1)) return static_cast<NUXExpSign_t>(sign);
    }
    if constexpr (std::is_same_v<After, NUXExpFilterDetail::NothingAfter>) {
      return TightSign(std::index_sequence_for<Arguments...>(), formula, arguments...);
    } else {
      const NUXExpSign_t sign =
          TightSign(std::index_sequence_for<Arguments...>(), formula, arguments...);
      if (__builtin_expect(sign != NUXExpUndetermined, 1)) return sign;
      return After::Sign(std::index_sequence_for<Arguments...>(), formula, arguments...);
    }
  }

  // Out of line: the first pass decides nearly every call, and what is
  // inlined into the caller stays small. Not cold: near a degeneracy every
  // call comes here, and GCC compiles a cold function for size, where the
  // numbers' operators stayed calls. Flattened, so that a formula whose
  // own function the inliner would leave a call (insphere's) keeps its
  // numbers in registers: on exact degeneracies insphere took 149 ns
  // without, 128 with (AMD Zen 5, g++ 12 -O2). But not in the mode-free
  // back end, whose larger operations flattened so ran slower there (598 ns
  // without, 745 with), nor on Windows: a mingw-w64 build flattened so gave
  // Sqrt's bounds rounded to nearest under Wine (there Sqrt calls the C
  // runtime's sqrt). The arguments by value, in registers: by reference
  // they would need an address, and the caller would store every one of
  // them on the way into the first pass.
  template <std::size_t... indices, typename Formula, typename... Arguments>
  NUXEXP_INTERNAL_TIGHT_PASS static NUXExpSign_t TightSign(std::index_sequence<indices...>,
                                                           const Formula& formula,
                                                           Arguments... arguments) {
    using namespace NUXExpFilterDetail;
    const NUXExpGuardedState state;
    NumbersOf<NUXExpGuardedInterval, Arguments...> numbers{
        NumberOf<NUXExpGuardedInterval>(arguments)...};
    return formula(std::get<indices>(numbers)...).Sign();
  }
};

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_FILTER_H_
