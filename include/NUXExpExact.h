/// @file
/// @brief The exact sign of a formula over doubles in one call: the filter
/// first, then the formula on floating-point expansions where the filter
/// cannot decide. Never undetermined in its range, and no GMP.
#ifndef NUXEXP_EXACT_H_
#define NUXEXP_EXACT_H_

#include <tuple>
#include <utility>

#include "NUXExpFilter.h"
#include "NUXExpInternal/NUXExpExpansion.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpExactDetail {

// The stage after the filter's second pass, which calls it with the
// arguments still in its registers. Out of line: the filter decides
// nearly every call, and the numbers here are large.
struct Expansions {
  template <std::size_t... indices, typename Formula, typename... Arguments>
  __attribute__((noinline)) static NUXExpSign_t Sign(std::index_sequence<indices...>,
                                                     const Formula& formula,
                                                     Arguments... arguments) {
    using namespace NUXExpFilterDetail;
    const NUXExpNearestState state;
    {
      NumbersOf<NUXExpDoubleDouble, Arguments...> numbers{
          NumberOf<NUXExpDoubleDouble>(arguments)...};
      const NUXExpSign_t sign = formula(std::get<indices>(numbers)...).Sign();
      if (__builtin_expect(sign != NUXExpUndetermined, 1)) return sign;
    }
    NumbersOf<NUXExpExpansion, Arguments...> numbers{NumberOf<NUXExpExpansion>(arguments)...};
    return formula(std::get<indices>(numbers)...).Sign();
  }
};

}  // namespace NUXExpExactDetail

/// @brief The exact sign of a formula over doubles: NUXExpFilter::Sign, and
/// where it cannot decide the formula evaluated exactly.
///
///     NUXExpSign_t s = NUXExpExact::Sign(
///         [](auto ax, auto ay, auto bx, auto by, auto cx, auto cy) {
///           return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
///         },
///         ax, ay, bx, by, cx, cy);   // NUXExpPositive, NUXExpNegative or NUXExpZero
///
/// It takes the formulas and arguments that NUXExpFilter::Sign takes
/// (doubles, floats, integers of any width, std::arrays of them), and runs
/// up to three stages:
///  1. and 2. NUXExpFilter::Sign: its first pass, and its second where the
///       first cannot decide. Where either decides, that is the answer, at
///       the filter's cost.
///  3. Otherwise the exact stage, out of line, in a scope of its own that
///       makes the hardware round to nearest and sets flush-to-zero and
///       denormals-are-zero aside, and gives every control bit back after
///       (NUXExpInternal/NUXExpExpansion.h):
///     a. the formula on double-doubles, each beside a bound on its
///          distance from the exact value, computed as it goes: where the
///          value clears the bound, its sign. A value near zero but not at
///          it, which is most of what the filter leaves, ends here;
///     b. else the formula on floating-point expansions: each number an
///          exact sum of doubles, each operation Shewchuk's (1997)
///          error-free sum or product of expansions, and the sign of the
///          result is the answer.
///
/// The answer:
///  - for finite arguments and a formula of + - *, unary minus, Square,
///      Abs, Min and Max, within the range below: the sign of the formula's
///      exact value over the reals, never NUXExpUndetermined;
///  - outside the range: that sign where a stage decides, and
///      NUXExpUndetermined otherwise, never a guess;
///  - with an infinite or NaN argument, and for a formula with / or Sqrt:
///      what NUXExpFilter::Sign answers (the third stage answers nothing for
///      those);
///  - whatever the caller's rounding mode, flush-to-zero and
///      denormals-are-zero, and its -ffast-math: the same answer;
///  - afterwards the rounding mode and every other control bit are as they
///      were; status flags: the filter's, and from the exact stage inexact,
///      and underflow where one of its rounded terms falls below 2^-1022
///      (beyond the range, overflow and invalid too), so that a trap
///      unmasked for those may fire there.
///
/// The range. Every product of two components must keep its exact error
/// (no part of it below 2^-1074) and every result must stay below 2^995.
/// For a formula of degree D, that holds wherever every nonzero argument
/// and constant has its lowest set bit at or above 2^(-968/D), and the
/// formula on their magnitudes (every - made a +) stays below 2^994. For
/// the four predicates as examples/Determinants.h writes them, arguments
/// whose lowest set bit is at or above, and whose magnitude is below:
///
///     orient2d (D = 2)   2^-484   2^490
///     orient3d (D = 3)   2^-322   2^320
///     incircle (D = 4)   2^-242   2^240
///     insphere (D = 5)   2^-193   2^190
///
/// (a double in [1, 2) has its lowest set bit at 2^-52 or above, an
/// integer at 1 or above). Every result is checked where it can leave the
/// range, so a formula beyond it answers NUXExpUndetermined there, never a
/// wrong sign.
///
/// Memory: no allocation. A number of the expansions is a fixed buffer of
/// 40 components (336 bytes), the most that a value in range needs once
/// compressed, and a product's work space is 3 KB beside it. The stack
/// that the exact stage needs at its deepest, measured with g++ 12 -O2 on
/// x86-64 for the four predicates as examples/Determinants.h writes them:
/// orient2d 10 KB, incircle 16 KB, orient3d 17 KB, insphere 23 KB. A larger
/// formula needs more stack for its numbers, and no heap.
class NUXExpExact {
 public:
  /// The exact sign of formula(arguments...) (see the class).
  ///
  ///     NUXExpExact::Sign([](auto a, auto b) { return a * a - b; }, 0.1, 0.1 * 0.1)
  ///         // NUXExpNegative: 0.1 * 0.1 rounds up
  template <typename Formula, typename... Arguments>
  static NUXExpSign_t Sign(const Formula& formula, Arguments... arguments) {
    return NUXExpFilter::Decide<NUXExpExactDetail::Expansions>(formula, arguments...);
  }
};

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_EXACT_H_
