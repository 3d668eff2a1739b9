/// @file
/// @brief A closed interval of doubles with directed-rounding arithmetic, for
/// filtered geometric predicates: the class, its sign, the binary operators
/// and the exact functions Abs, Min, Max and Hull.
#ifndef NUXEXP_INTERVAL_H_
#define NUXEXP_INTERVAL_H_

#include <cstdint>
#include <type_traits>

#include "NUXExpExport.h"
#include "NUXExpInternal/NUXExpBitComparisons.h"
#include "NUXExpInternal/NUXExpIntegerEnclosure.h"
#include "NUXExpInternal/NUXExpRegisterClasses.h"

/// Result of NUXExpInterval::Sign(), by the test named (Sign() says how a
/// NaN bound is taken).
enum NUXExpSign_t : std::int32_t {
  NUXExpNegative = -1,      ///< upper < 0: every value is below zero
  NUXExpZero = 0,           ///< both bounds zero: exactly [0, 0] (either zero)
  NUXExpPositive = 1,       ///< lower > 0: every value is above zero
  NUXExpUndetermined = -2,  ///< none of those: the interval touches or contains
                            ///< zero, or a bound that a test needs is NaN
};

NUXEXP_BEGIN_NAMESPACE

/// @brief A closed interval [lower, upper] of doubles with directed-rounding
/// arithmetic, for filtered geometric predicates.
///
/// Each compound operator rounds its new lower bound toward minus infinity and
/// its new upper bound toward plus infinity, so that for ordered operands with
/// finite bounds (and, in division, a divisor with no zero bound) the result
/// encloses every exact result. To do that it switches the calling thread to
/// round toward minus infinity and leaves it there: hold an NUXExpRounding
/// guard around the computation to get the previous mode back.
///
///     NUXExpRounding guard;
///     NUXExpInterval t(a), u(b), s(c), v(d);
///     t -= u;
///     s -= v;
///     t *= s;                      // encloses (a - b) * (c - d)
///     if (t.Sign() == NUXExpUndetermined) {
///       // decide exactly
///     }
///
/// Nothing is validated: reversed intervals (lower above upper), infinities and
/// NaN run through the same formulas and give what IEEE arithmetic gives.
class NUXEXP_API NUXExpInterval {
 public:
  /// [666.0, -666.0]: deliberately reversed, so that an interval used before
  /// it was given a value is not mistaken for [0, 0].
  NUXExpInterval();
  /// The point interval [x, x].
  ///
  ///     NUXExpInterval(0.1)   // [0.1, 0.1]
  NUXExpInterval(double x);
  /// [lower, upper] as given: no test, no swap.
  ///
  ///     NUXExpInterval(2, 1)   // [2, 1], reversed
  NUXExpInterval(double lower, double upper);

  /// The tightest enclosure of an integer of any width (bool, the character
  /// types, the standard integer types, and __int128 and its unsigned type
  /// where the compiler has them, in ISO mode too): the point [n, n] where
  /// a double holds n, as every integer up to 2^53 is, else the two doubles
  /// around n. The same in every rounding mode, which it neither reads nor
  /// changes; it may raise the inexact flag and no other. Implicit, as the
  /// constructor from a double is, so that an integer beside an interval in
  /// an operator is enclosed too.
  ///
  ///     NUXExpInterval(std::int64_t{(1LL << 53) + 1})
  ///         // [9007199254740992, 9007199254740994]
  template <typename Integer,
            std::enable_if_t<NUXExpPlatform::kIsEnclosedInteger<Integer>, int> = 0>
  NUXExpInterval(Integer n) {
    const NUXExpPlatform::IntegerEnclosure enclosure = NUXExpPlatform::EnclosureOfInteger(n);
    _Lower = enclosure.lower;
    _Upper = enclosure.upper;
  }
  /// [lower, upper] where at least one is an integer (the other an integer,
  /// a float or a double): an integer lower bound rounded down, an integer
  /// upper bound rounded up, so that the interval holds every integer
  /// between them; no test, no swap.
  ///
  ///     NUXExpInterval(0, UINT64_MAX)   // [0, 18446744073709551616]
  template <typename Lower, typename Upper,
            std::enable_if_t<NUXExpPlatform::kIsPairWithInteger<Lower, Upper>, int> = 0>
  NUXExpInterval(Lower lower, Upper upper)
      : _Lower(NUXExpPlatform::LowerBoundOf(lower)), _Upper(NUXExpPlatform::UpperBoundOf(upper)) {}

  ///@{
  /// Plain copies of the two bounds; the moved-from interval keeps its value.
  /// For clients the assignments are the defaulted, trivial ones; the shared
  /// library holds the same two as exported functions.
  NUXExpInterval(const NUXExpInterval&) = default;
#if defined(NUXEXP_BUILDING_SHARED)
  NUXExpInterval& operator=(const NUXExpInterval&) noexcept;
  NUXExpInterval& operator=(NUXExpInterval&&) noexcept;
#else
  NUXExpInterval& operator=(const NUXExpInterval&) noexcept = default;
  NUXExpInterval& operator=(NUXExpInterval&&) noexcept = default;
#endif
  ///@}

  ///@{
  /// The bounds as stored, whatever they are: reversed, infinite or NaN.
  ///
  ///     NUXExpInterval(1, 2).UpperBound()   // 2
  double LowerBound() const;
  double UpperBound() const;
  ///@}

  /// (upper + lower) * 0.5 in the rounding mode in force, which it neither
  /// reads nor changes. [1e308, 1e308] gives +inf: the sum overflows first.
  ///
  ///     NUXExpInterval(1, 2).Estimate()   // 1.5
  double Estimate() const;

  ///@{
  /// Whether lower > 0 (IsPositive), upper < 0 (IsNegative), or both bounds
  /// are zero (IsZero). The queries use ordered IEEE comparisons: a NaN bound
  /// fails every test it takes part in, and -0.0 counts as zero.
  ///
  ///     NUXExpInterval(1, 2).IsPositive()   // true
  ///     NUXExpInterval(0, 5).IsPositive()   // false
  bool IsPositive() const;
  bool IsNegative() const;
  bool IsZero() const;
  ///@}

  /// The first that holds of: lower > 0 (Positive), upper < 0 (Negative),
  /// both bounds zero (Zero); otherwise Undetermined. A NaN bound fails each
  /// test it takes part in, and only those: Positive looks at the lower bound
  /// alone and Negative at the upper one alone, so a NaN in the other bound
  /// does not make the answer Undetermined.
  ///
  ///     NUXExpInterval(-3, -1).Sign()    // NUXExpNegative
  ///     NUXExpInterval(-1, 1).Sign()     // NUXExpUndetermined
  ///     NUXExpInterval(1, NaN).Sign()    // NUXExpPositive
  ///     NUXExpInterval(NaN, 1).Sign()    // NUXExpUndetermined
  ///     NUXExpInterval(0, NaN).Sign()    // NUXExpUndetermined
  NUXExpSign_t Sign() const;

  /// [-upper, -lower]: exact, so the rounding mode is neither read nor changed.
  ///
  ///     -NUXExpInterval(1, 2)   // [-2, -1]
  NUXExpInterval operator-() const;

  /// Compound operators: each switches the calling thread to round toward
  /// minus infinity (writing the control state only if another mode is in
  /// force), computes both new bounds from the entry values of both operands
  /// (so x op= x is fine), stores them and returns *this. The mode is left at
  /// MinusInfinityMode. The sum and the difference round each new bound
  /// outward, the lower down and the upper up.
  ///
  ///     NUXExpInterval(0.1) += NUXExpInterval(0.2)
  ///         // [0.3, 0.30000000000000004]
  NUXExpInterval& operator+=(const NUXExpInterval& y);
  /// The difference, under the same switch as the sum (see +=): each new
  /// bound rounded outward, the lower down and the upper up; the mode is
  /// left at MinusInfinityMode.
  ///
  ///     NUXExpInterval(1) -= NUXExpInterval(0.1)   // [0.8999999999999999, 0.9]
  NUXExpInterval& operator-=(const NUXExpInterval& y);
  /// The bounds of the sign table: the two products that the signs of both
  /// operands pick (nonnegative: lower >= 0; else nonpositive: upper <= 0;
  /// else straddling), or, when both straddle zero, the least and greatest of
  /// four, ties and NaN candidates taking the second. Ordered finite operands
  /// are computed as the least and greatest of all four corner products, which
  /// gives the same bits but may raise the status flags of corners that the
  /// table does not form. The mode is left as the compound operators above
  /// leave it.
  ///
  ///     NUXExpInterval(-1, 2) *= NUXExpInterval(-3, 4)   // [-6, 8]
  NUXExpInterval& operator*=(const NUXExpInterval& y);
  /// A divisor that straddles zero gives [-inf, +inf], computed as -1.0/0.0,
  /// so the division-by-zero status flag is raised. A zero bound of a
  /// nonnegative divisor is divided by as +0.0, one of a nonpositive divisor
  /// as -0.0, so that the quotient keeps the side its signs imply (the mode
  /// is left as the compound operators above leave it):
  ///
  ///     NUXExpInterval(1, 2) /= NUXExpInterval(-0.0, 4)   // [0.25, +inf]
  ///     NUXExpInterval(1, 2) /= NUXExpInterval(-5, +0.0)  // [-inf, -0.19999999999999998]
  ///
  /// 0/0 gives NaN.
  NUXExpInterval& operator/=(const NUXExpInterval& y);

 private:
  double _Lower;
  double _Upper;
};

NUXEXP_INLINE NUXExpInterval::NUXExpInterval() : _Lower(666.0), _Upper(-666.0) {}
NUXEXP_INLINE NUXExpInterval::NUXExpInterval(double x) {
  NUXExpPlatform::KeepScalar(x);
  _Lower = x;
  _Upper = x;
}
NUXEXP_INLINE NUXExpInterval::NUXExpInterval(double lower, double upper)
    : _Lower(lower), _Upper(upper) {}

NUXEXP_INLINE double NUXExpInterval::LowerBound() const { return _Lower; }
NUXEXP_INLINE double NUXExpInterval::UpperBound() const { return _Upper; }

// The comparisons are made on the bit patterns, so that a caller's
// -ffinite-math-only cannot drop their NaN paths.
NUXEXP_INLINE bool NUXExpInterval::IsPositive() const {
  return NUXExpPlatform::IsAboveZero(_Lower);
}
NUXEXP_INLINE bool NUXExpInterval::IsNegative() const {
  return NUXExpPlatform::IsBelowZero(_Upper);
}
NUXEXP_INLINE bool NUXExpInterval::IsZero() const {
  return NUXExpPlatform::IsZeroValue(_Lower) && NUXExpPlatform::IsZeroValue(_Upper);
}

// Without a branch: a filter's signs are as random as its inputs, and a
// branch on them would mispredict half the time. Step by step, with the
// first test that holds deciding (a reversed interval can be both
// positive and negative):
//   zero ? 0 : -2          -2 & (zero - 1)
//   negative ? -1 : that   that | -negative
//   positive ? 1 : that    (that & (positive - 1)) | positive
NUXEXP_INLINE NUXExpSign_t NUXExpInterval::Sign() const {
  const int positive = IsPositive(), negative = IsNegative(), zero = IsZero();
  int sign = NUXExpUndetermined & (zero - 1);
  sign |= -negative;
  sign = (sign & (positive - 1)) | positive;
  return static_cast<NUXExpSign_t>(sign);
}

NUXEXP_INLINE NUXExpInterval NUXExpInterval::operator-() const {
  return NUXExpInterval(-_Upper, -_Lower);
}

///@{
/// x op y: a copy of x, then x op= y, so the same bits and the same switch
/// to rounding toward minus infinity. A double on either side is the point
/// interval [d, d], an integer its enclosure (both constructors are
/// implicit). Inline in both forms: in the compiled one they call the
/// exported compound operators.
///
///     NUXExpInterval(1, 2) * 3.0                 // [3, 6]
///     NUXExpInterval(by) * cx                    // cx an int64_t: enclosed, never rounded
///     (NUXExpInterval(b) - a) * (NUXExpInterval(c) - a)
inline NUXExpInterval operator+(NUXExpInterval x, const NUXExpInterval& y) {
  x += y;
  return x;
}
inline NUXExpInterval operator-(NUXExpInterval x, const NUXExpInterval& y) {
  x -= y;
  return x;
}
inline NUXExpInterval operator*(NUXExpInterval x, const NUXExpInterval& y) {
  x *= y;
  return x;
}
inline NUXExpInterval operator/(NUXExpInterval x, const NUXExpInterval& y) {
  x /= y;
  return x;
}
///@}

/// @name The exact functions
/// They round nothing, so the rounding mode is neither read nor changed.
/// Their choices compare with the ordered IEEE meaning (on
/// the bit patterns, whatever the caller's flags): the smaller of p and q is
/// p when p < q and q otherwise, the larger p when p > q and q otherwise, so
/// ties (-0.0 and +0.0 among them) take the second. A NaN bound is one that
/// nobody knows, and a choice must not turn it into a known one: where p or
/// q is NaN, the smaller and the larger are NaN (q when both are). So a bound
/// of a result is NaN where it is chosen from a NaN bound, and stays a number
/// where the other bounds decide it alone; each function says which bound is
/// which. Reversed and infinite bounds run through the same formulas.
///
///     Hull(NUXExpInterval(NaN, 3), NUXExpInterval(1, 2))   // [NaN, 3]
///
/// The square of a straddling interval takes its upper bound the same way.
/// The product of two straddling intervals takes its bounds with the plain
/// choices, in which a NaN candidate, as any tie, gives the second.
///@{
namespace NUXExpIntervalChoice {
inline double Smaller(double p, double q) { return NUXExpPlatform::IsBelow(p, q) ? p : q; }
inline double Larger(double p, double q) { return NUXExpPlatform::IsBelow(q, p) ? p : q; }

// NaN taken as below every number for the smaller, above for the larger,
// so that it wins against a number; two NaN tie.
inline double SmallerOrNaN(double p, double q) {
  using namespace NUXExpPlatform;
  return Selected(IsBelowWithNaN(p, q, NaNPlace::kBelowAll), p, q);
}
inline double LargerOrNaN(double p, double q) {
  using namespace NUXExpPlatform;
  return Selected(IsBelowWithNaN(q, p, NaNPlace::kAboveAll), p, q);
}
}  // namespace NUXExpIntervalChoice

/// x if lower >= 0, else -x if upper <= 0, else [+0, larger(-lower, upper)].
/// Bound by bound: |v| >= lower, |v| >= -upper and |v| >= 0 hold whatever
/// the other bound is, so the lower bound is a number unless it is the NaN
/// bound itself; the upper bound depends on both bounds of a straddling x
/// (a NaN bound fails both tests, so x straddles), and is NaN if either is.
///
///     Abs(NUXExpInterval(-3, 2))     // [0, 3]
///     Abs(NUXExpInterval(NaN, 3))    // [0, NaN]
///     Abs(NUXExpInterval(NaN, -2))   // [2, NaN]
inline NUXExpInterval Abs(const NUXExpInterval& x) {
  if (NUXExpPlatform::IsAtLeastZero(x.LowerBound())) return x;
  if (NUXExpPlatform::IsAtMostZero(x.UpperBound())) return -x;
  return NUXExpInterval(0.0, NUXExpIntervalChoice::LargerOrNaN(-x.LowerBound(), x.UpperBound()));
}

/// [smaller(xl, yl), smaller(xu, yu)]: every minimum of a value of x and one
/// of y. Each bound is NaN if either bound it is chosen from is.
///
///     Min(NUXExpInterval(1, 5), NUXExpInterval(2, 3))   // [1, 3]
inline NUXExpInterval Min(const NUXExpInterval& x, const NUXExpInterval& y) {
  using NUXExpIntervalChoice::SmallerOrNaN;
  return NUXExpInterval(SmallerOrNaN(x.LowerBound(), y.LowerBound()),
                        SmallerOrNaN(x.UpperBound(), y.UpperBound()));
}

/// [larger(xl, yl), larger(xu, yu)], NaN as in Min.
///
///     Max(NUXExpInterval(1, 5), NUXExpInterval(2, 3))   // [2, 5]
inline NUXExpInterval Max(const NUXExpInterval& x, const NUXExpInterval& y) {
  using NUXExpIntervalChoice::LargerOrNaN;
  return NUXExpInterval(LargerOrNaN(x.LowerBound(), y.LowerBound()),
                        LargerOrNaN(x.UpperBound(), y.UpperBound()));
}

/// [smaller(xl, yl), larger(xu, yu)]: the smallest interval holding both,
/// NaN as in Min.
///
///     Hull(NUXExpInterval(1, 2), NUXExpInterval(4, 5))   // [1, 5]
inline NUXExpInterval Hull(const NUXExpInterval& x, const NUXExpInterval& y) {
  return NUXExpInterval(NUXExpIntervalChoice::SmallerOrNaN(x.LowerBound(), y.LowerBound()),
                        NUXExpIntervalChoice::LargerOrNaN(x.UpperBound(), y.UpperBound()));
}
///@}

NUXEXP_END_NAMESPACE

#if defined(NUXEXP_HEADER_ONLY)
#include "NUXExpInternal/NUXExpIntervalImpl.h"
#endif

#endif  // NUXEXP_INTERVAL_H_
