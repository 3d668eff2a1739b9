// Internal: the number of the exact stage (NUXExpExact.h), a formula's
// value held exactly as a floating-point expansion: a sum of doubles, its
// components, that no rounding has touched. Shewchuk's (1997) and Priest's
// (1991) arithmetic, each step one of the error-free transformations of
// NUXExpErrorFreeTransformations.h:
//
//   operation      algorithm                       components out
//   x + y, x - y   Shewchuk's FastExpansionSum,    at most m + n
//                  zero elimination
//   x * b          Shewchuk's ScaleExpansion, b    at most 2m
//                  one component, zero elimination
//   x * y          x scaled by each component of   at most 2mn
//                  y, the products summed
//   -x             every component's sign flipped  m
//   Abs, Min, Max  by the sign of x, of x - y
//
// Invariant, after every operation: the components are nonzero, in
// increasing order of magnitude, and strongly nonoverlapping (no two share
// a bit position, and two that are adjacent are both powers of two).
// FastExpansionSum keeps it from inputs that have it, in round-to-nearest
// with ties to even (Shewchuk, theorem 13), and ScaleExpansion makes it
// (theorem 19); a double alone has it. Where it holds, the sign of the
// largest component is the sign of the sum: the others add up to less than
// its lowest bit. Sign() checks that, bit by bit, before it answers.
//
// Exactness needs no invariant: every step is TwoSum, TwoProduct or a
// FastTwoSum whose operands the merge has ordered, so the components' sum
// is the formula's exact value wherever each transformation's condition
// holds (round to nearest and subnormals kept, NUXExpNearestState; no
// overflow; no product's error below the subnormals). The range is checked
// where it can fail, on every result, as bits:
//
//   result       checked                           so that
//   x + y        largest component < 2^995         a split (< 2^996) and
//                                                  every later sum are exact
//   x * b        smallest |x_i * b| >= 2^-968,     every product's error is
//                largest < 2^995                   exact
//                |x_i|, |b| >= 2^-1022 (Dekker)    the split is exact
//   constant,    |c| < 2^995, finite
//   argument
//
// A result outside that range, or of / or Sqrt, is no number here: it is
// out of range, and so is everything computed from it; Sign() answers
// NUXExpUndetermined for it, never a guess.
//
// Length. A value held in range has every bit between 2^-1074 and 2^997,
// and a renormalized expansion of it (below) has at most
// (997 + 1074) / 52 + 1 = 40 components: kCapacity. A result that would
// hold more is renormalized before it is kept, so that every number here is
// a fixed buffer, and nothing allocates.
#ifndef NUXEXP_INTERNAL_EXPANSION_H_
#define NUXEXP_INTERNAL_EXPANSION_H_

#include <cstdint>
#include <type_traits>

#include "../NUXExpInterval.h"
#include "NUXExpBoundedDouble.h"
#include "NUXExpControlWord.h"

#if !defined(NUXEXP_INTERNAL_KEEPS_CONTROL_BITS) && !defined(__wasm__)
#include <cfenv>
#endif

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpExpansionDetail {

using NUXExpPlatform::BitsOf;
using NUXExpPlatform::DoubleOf;
using NUXExpPlatform::kMagnitudeBits;
using namespace NUXExpPlatform::NUXExpErrorFree;

inline constexpr int kCapacity = (997 + 1074) / 52 + 1;

// The range of the table above, as magnitude bits.
inline constexpr std::uint64_t kLargestBits = std::uint64_t{1023 + 995} << 52;  // 2^995
inline constexpr std::uint64_t kSmallestProductBits = std::uint64_t{1023 - 968} << 52;
inline constexpr std::uint64_t kSmallestNormalBits = std::uint64_t{1} << 52;  // 2^-1022

inline std::uint64_t MagnitudeBits(double x) { return BitsOf(x) & kMagnitudeBits; }
inline double Magnitude(double x) { return DoubleOf(MagnitudeBits(x)); }
inline bool IsZero(double x) { return MagnitudeBits(x) == 0; }
inline bool BelowLargest(double x) { return MagnitudeBits(x) < kLargestBits; }

// The value of x's lowest set bit, for x finite and nonzero: x less x with
// that bit cleared, exactly (the two share every other bit).
inline double LowestBit(double x) {
  const std::uint64_t bits = MagnitudeBits(x);
  const std::uint64_t significand = bits & 0x000FFFFFFFFFFFFFu;
  if (significand == 0) return DoubleOf(bits);  // a power of two
  return Hidden(DoubleOf(bits) - DoubleOf(bits - (significand & (~significand + 1))));
}

// A test seam: built with NUXEXP_TEST_EXPANSION_SUM_WITHOUT_ERRORS, a sum
// drops its error terms, and the differential must catch the exact stage
// giving wrong signs.
#if defined(NUXEXP_TEST_EXPANSION_SUM_WITHOUT_ERRORS)
inline constexpr bool kSumKeepsErrors = false;
#else
inline constexpr bool kSumKeepsErrors = true;
#endif

// h = e + f (lengths m and n, either may be 0): FastExpansionSum with zero
// elimination. The components are taken in increasing order of magnitude
// from both; the first two meet in FastTwoSum (the larger first), every
// later one in TwoSum. h has room for m + n; its length is returned.
inline int SumOf(const double* e, int m, const double* f, int n, double* h) {
  if (m == 0 || n == 0) {
    const double* only = m == 0 ? f : e;
    for (int k = 0; k < m + n; ++k) h[k] = only[k];
    return m + n;
  }
  int i = 0, j = 0, count = 0;
  const auto next = [&]() {
    if (j == n || (i < m && Magnitude(e[i]) < Magnitude(f[j]))) return e[i++];
    return f[j++];
  };
  double q = next();
  const WithError first = FastTwoSum(next(), q);
  if (kSumKeepsErrors && !IsZero(first.error)) h[count++] = first.error;
  q = first.value;
  while (i + j < m + n) {
    const WithError sum = TwoSum(q, next());
    if (kSumKeepsErrors && !IsZero(sum.error)) h[count++] = sum.error;
    q = sum.value;
  }
  if (!IsZero(q)) h[count++] = q;
  return count;
}

// h = e * b (length m >= 1, b nonzero): ScaleExpansion with zero
// elimination, every sum a TwoSum. h has room for 2m.
inline int ScaledOf(const double* e, int m, double b, double* h) {
  int count = 0;
  const WithError first = TwoProduct(e[0], b);
  if (!IsZero(first.error)) h[count++] = first.error;
  double q = first.value;
  for (int i = 1; i < m; ++i) {
    const WithError product = TwoProduct(e[i], b);
    const WithError low = TwoSum(q, product.error);
    if (!IsZero(low.error)) h[count++] = low.error;
    const WithError high = TwoSum(product.value, low.value);
    if (!IsZero(high.error)) h[count++] = high.error;
    q = high.value;
  }
  if (!IsZero(q)) h[count++] = q;
  return count;
}

// Whether the components show the sign of their sum: each below the
// lowest bit of the next, so that all below the largest add up to less
// than its lowest bit (by induction: each is at most the next one's lowest
// bit less its own).
inline bool ShowsItsSign(const double* e, int m) {
  for (int i = 0; i + 1 < m; ++i) {
    if (!(Magnitude(e[i]) < LowestBit(e[i + 1]))) return false;
  }
  return true;
}

// e (length m >= 1) compressed in place: from the largest component down,
// each added to the running sum q by TwoSum; where the addition rounds, q
// is kept and its error carries on. The kept values, smallest first, are
// the result; their count is returned. Exact whatever e is. Where e is
// nonoverlapping, each kept value is at most an ulp of the one before it
// (what is left is below half an ulp of it, and so is the carried error):
// their exponents fall by 52 or more, so a value in range keeps at most
// kCapacity of them, and a value of a few products of doubles a few.
inline int Compressed(double* e, int m) {
  if (m == 0) return 0;
  // In place: the k-th value kept goes to e[m - 1 - k], above every
  // component not yet read (the i-th is read before that many are kept),
  // so the kept values end as e[m - count .. m - 1], smallest first.
  int count = 0;
  double q = e[m - 1];
  for (int i = m - 2; i >= 0; --i) {
    const WithError sum = TwoSum(q, e[i]);
    const bool rounded = !IsZero(sum.error);
    e[m - 1 - count] = sum.value;
    count += rounded;
    q = rounded ? sum.error : sum.value;
  }
  e[m - 1 - count] = q;
  count += !IsZero(q);
  for (int k = 0; k < count; ++k) e[k] = e[m - count + k];
  return count;
}

// e (length m) summed again in place, one component at a time, each a
// one-component expansion added by SumOf: FastExpansionSum makes the
// invariant from inputs that have it (a single double has it), whatever
// the components were. Never longer; a last resort, m^2 steps.
// Out of line, so that its buffers take stack only where it runs.
__attribute__((noinline)) inline int Resumed(double* e, int m) {
  double sums[2][3 * kCapacity];
  int length = 0, in = 0;
  for (int k = 0; k < m; ++k) {
    length = SumOf(sums[in], length, &e[k], 1, sums[1 - in]);
    in = 1 - in;
  }
  for (int k = 0; k < length; ++k) e[k] = sums[in][k];
  return length;
}

// A result of m components (up to 3 kCapacity), made short: compressed
// where it is longer than a few, and where that leaves more than kCapacity
// (never from inputs with the invariant), summed again first, which gives
// the invariant, and compressed after. The length is returned, or -1 if
// it still would not fit (never, in range).
inline constexpr int kShort = 4;
inline int Settled(double* e, int m) {
  if (m <= kShort) return m;
  int count = Compressed(e, m);
  if (count > kCapacity) count = Compressed(e, Resumed(e, count));
  return count > kCapacity ? -1 : count;
}

}  // namespace NUXExpExpansionDetail

class NUXExpExpansion {
 public:
  static constexpr int kCapacity = NUXExpExpansionDetail::kCapacity;

  // A number declared without a value: the constant zero.
  NUXExpExpansion() = default;
  // A double of the formula, held as it is: out of range from 2^995 up,
  // infinite or NaN.
  NUXExpExpansion(double x) {
    using namespace NUXExpExpansionDetail;
    if (!BelowLargest(x)) {
      _InRange = false;
    } else if (!IsZero(x)) {
      _Components[_Count++] = x;
    }
  }
  // A float exactly, an integer as the sum of its exact parts.
  template <typename Constant,
            std::enable_if_t<NUXExpBoundedDoubleDetail::kIsOtherConstant<Constant>, int> = 0>
  NUXExpExpansion(Constant constant)
      : NUXExpExpansion(NUXExpBoundedDoubleDetail::ConstantOf<NUXExpExpansion>(constant)) {}

  // An argument's part, as the filter gives it.
  static NUXExpExpansion Argument(double x) { return NUXExpExpansion(x); }

  // The components in use, and no more.
  NUXExpExpansion(const NUXExpExpansion& x) : _Count(x._Count), _InRange(x._InRange) {
    for (int i = 0; i < _Count; ++i) _Components[i] = x._Components[i];
  }
  NUXExpExpansion& operator=(const NUXExpExpansion& x) {
    _Count = x._Count;
    _InRange = x._InRange;
    for (int i = 0; i < _Count; ++i) _Components[i] = x._Components[i];
    return *this;
  }

  // The sign of the exact value; NUXExpUndetermined out of range. Where
  // the components do not show it (which FastExpansionSum's invariant
  // rules out, but a compressed expansion may not have it), they are
  // summed again, which gives it.
  NUXExpSign_t Sign() const {
    using namespace NUXExpExpansionDetail;
    if (!_InRange) return NUXExpUndetermined;
    if (_Count == 0) return NUXExpZero;
    if (ShowsItsSign(_Components, _Count)) return SignOfLargest(_Components, _Count);
    double work[3 * kCapacity];
    for (int i = 0; i < _Count; ++i) work[i] = _Components[i];
    const int count = Resumed(work, _Count);
    if (count == 0) return NUXExpZero;
    if (ShowsItsSign(work, count)) return SignOfLargest(work, count);
    return NUXExpUndetermined;
  }

  NUXExpExpansion operator+() const { return *this; }
  NUXExpExpansion operator-() const {
    NUXExpExpansion negated(*this);
    for (int i = 0; i < _Count; ++i) negated._Components[i] = -_Components[i];
    return negated;
  }

  friend NUXExpExpansion operator+(const NUXExpExpansion& x, const NUXExpExpansion& y) {
    return Combined(x, y, false);
  }
  friend NUXExpExpansion operator-(const NUXExpExpansion& x, const NUXExpExpansion& y) {
    return Combined(x, y, true);
  }
  friend NUXExpExpansion operator*(const NUXExpExpansion& x, const NUXExpExpansion& y) {
    using namespace NUXExpExpansionDetail;
    if (!x._InRange || !y._InRange) return OutOfRange();
    if (x._Count == 0 || y._Count == 0) return NUXExpExpansion();
    // The longer scaled by each component of the shorter, the products
    // summed as they come, each sum settled.
    const NUXExpExpansion& e = x._Count >= y._Count ? x : y;
    const NUXExpExpansion& f = x._Count >= y._Count ? y : x;
    if (!e.ScalesInRange(f)) return OutOfRange();
    if (f._Count == 1) {
      // One product of each component, the most common case: no sum.
      double scaled[2 * kCapacity];
      const int count =
          Settled(scaled, ScaledOf(e._Components, e._Count, f._Components[0], scaled));
      return count < 0 ? OutOfRange() : Kept(scaled, count);
    }
    double sums[2][3 * kCapacity];
    double scaled[2 * kCapacity];
    int length = 0, in = 0;
    for (int k = 0; k < f._Count; ++k) {
      const int count = ScaledOf(e._Components, e._Count, f._Components[k], scaled);
      length = SumOf(sums[in], length, scaled, count, sums[1 - in]);
      in = 1 - in;
      length = Settled(sums[in], length);
      if (length < 0) return OutOfRange();
    }
    return Kept(sums[in], length);
  }
  // A quotient or a root is not a sum of doubles: out of range, and the
  // answer is the filter's.
  friend NUXExpExpansion operator/(const NUXExpExpansion&, const NUXExpExpansion&) {
    return OutOfRange();
  }
  friend NUXExpExpansion Sqrt(const NUXExpExpansion&) { return OutOfRange(); }

  NUXExpExpansion& operator+=(const NUXExpExpansion& y) { return *this = *this + y; }
  NUXExpExpansion& operator-=(const NUXExpExpansion& y) { return *this = *this - y; }
  NUXExpExpansion& operator*=(const NUXExpExpansion& y) { return *this = *this * y; }
  NUXExpExpansion& operator/=(const NUXExpExpansion& y) { return *this = *this / y; }

  friend NUXExpExpansion Square(const NUXExpExpansion& x) { return x * x; }
  friend NUXExpExpansion Abs(const NUXExpExpansion& x) {
    return x.Sign() == NUXExpNegative ? -x : x;
  }
  // Either, by the sign of x - y; out of range where that is not known.
  friend NUXExpExpansion Min(const NUXExpExpansion& x, const NUXExpExpansion& y) {
    const NUXExpSign_t sign = (x - y).Sign();
    if (sign == NUXExpUndetermined) return OutOfRange();
    return sign == NUXExpNegative ? x : y;
  }
  friend NUXExpExpansion Max(const NUXExpExpansion& x, const NUXExpExpansion& y) {
    const NUXExpSign_t sign = (x - y).Sign();
    if (sign == NUXExpUndetermined) return OutOfRange();
    return sign == NUXExpPositive ? x : y;
  }

 private:
  static NUXExpExpansion OutOfRange() {
    NUXExpExpansion x;
    x._InRange = false;
    return x;
  }

  static NUXExpSign_t SignOfLargest(const double* e, int m) {
    return NUXExpPlatform::IsBelowZero(e[m - 1]) ? NUXExpNegative : NUXExpPositive;
  }

  // x + y, or x - y with y's components negated as they are read.
  static NUXExpExpansion Combined(const NUXExpExpansion& x, const NUXExpExpansion& y,
                                  bool negated) {
    using namespace NUXExpExpansionDetail;
    if (!x._InRange || !y._InRange) return OutOfRange();
    double f[kCapacity];
    const double* terms = y._Components;
    if (negated) {
      for (int i = 0; i < y._Count; ++i) f[i] = -y._Components[i];
      terms = f;
    }
    double sum[3 * kCapacity];
    const int count =
        Settled(sum, NUXExpExpansionDetail::SumOf(x._Components, x._Count, terms, y._Count, sum));
    return count < 0 ? OutOfRange() : Kept(sum, count);
  }

  // Whether every product of a component of this and one of f has an
  // exact error and stays below 2^995: the smallest and the largest
  // products decide it, and with Dekker's product every factor is normal.
  bool ScalesInRange(const NUXExpExpansion& f) const {
    using namespace NUXExpExpansionDetail;
    const double smallest = Hidden(Magnitude(_Components[0]) * Magnitude(f._Components[0]));
    const double largest =
        Hidden(Magnitude(_Components[_Count - 1]) * Magnitude(f._Components[f._Count - 1]));
#if !defined(NUXEXP_INTERNAL_FUSED_MULTIPLY_ADD)
    if (MagnitudeBits(_Components[0]) < kSmallestNormalBits ||
        MagnitudeBits(f._Components[0]) < kSmallestNormalBits)
      return false;
#endif
    return MagnitudeBits(smallest) >= kSmallestProductBits && BelowLargest(largest);
  }

  // count settled components (at most kCapacity) as a number: out of range
  // if the largest is not below 2^995.
  static NUXExpExpansion Kept(const double* components, int count) {
    if (count > 0 && !NUXExpExpansionDetail::BelowLargest(components[count - 1]))
      return OutOfRange();
    NUXExpExpansion x;
    x._Count = count;
    for (int i = 0; i < count; ++i) x._Components[i] = components[i];
    return x;
  }

  int _Count = 0;
  bool _InRange = true;
  // Zero beyond the count, so that no compiler sees a copy of an
  // uninitialized component (only _Count of them are ever read).
  double _Components[kCapacity] = {};
};

// The double-double's rounding, as bounded below; a test seam: built with
// NUXEXP_TEST_DOUBLE_DOUBLE_WITHOUT_ROUNDING, the bound leaves it out, and
// the differential must catch the exact stage giving wrong signs.
#if defined(NUXEXP_TEST_DOUBLE_DOUBLE_WITHOUT_ROUNDING)
inline constexpr double kSumRoundingBound = 0, kProductRoundingBound = 0;
#else
inline constexpr double kSumRoundingBound = 0x1p-104;      // 4u^2
inline constexpr double kProductRoundingBound = 0x1p-102;  // 16u^2
#endif

// The number of the exact stage's first try: a double-double, high + low
// with |low| <= u |high| (TwoSum's pair, u = 2^-53), and a bound on the
// distance from it to the formula's exact value, computed as it goes. Most
// values that the filter leaves undecided are only close to zero, not at
// it: twice the precision decides them, at a fraction of the expansions'
// cost, and the expansions take the rest. In round to nearest, each
// rounded result r within u |r| of its exact value:
//
//   x + y   (s, e) = TwoSum(xh, yh)             exact
//           w = e + (xl + yl)                   |t| <= u (|xh| + |yh|)(1 + u),
//                                               |e| <= u |s|, |w| <= 2u (...):
//                                               both roundings < 4u^2 (|xh| + |yh|)
//           (h, l) = TwoSum(s, w)               exact
//           bound   x.bound + y.bound + 4u^2 (|xh| + |yh|)
//   x * y   (p, e) = TwoProduct(xh, yh)         exact (its range, checked)
//           w = e + (xh yl + xl yh)             |each product| <= u |xh yh|(1 + u),
//                                               |w| <= 3u |xh yh|(1 + u)^3:
//                                               four roundings and xl yl, left
//                                               out, < 9u^2 |xh yh| < 16u^2 |p|
//           (h, l) = TwoSum(p, w)               exact
//           bound   16u^2 |p| + |xh| y.bound + |yh| x.bound + x.bound y.bound
//
// (|xh| + |xl| <= |xh| (1 + u): that factor, and the bound's own roundings,
// a handful, are covered by scaling each bound by 1 + 2^-48 once summed;
// 2^-1060 is added, for a product that underflows, which loses at most
// 2^-1075.) The sign is that of high where |high| (1 - 2^-52), below
// |high + low|, exceeds the bound. A product whose TwoProduct leaves its
// range, a sum from 2^995 up, an infinite or NaN argument, /, Sqrt, and
// Abs, Min or Max of an undecided sign make the bound infinite: undecided,
// and the expansions decide.
class NUXExpDoubleDouble {
 public:
  // The constant zero.
  NUXExpDoubleDouble() = default;
  // A double, exactly; undecidable from 2^995 up, infinite or NaN.
  NUXExpDoubleDouble(double x) : _High(x) {
    if (!NUXExpExpansionDetail::BelowLargest(x)) _Bound = kUndecidable();
  }
  // A float exactly, an integer as the sum of its exact parts.
  template <typename Constant,
            std::enable_if_t<NUXExpBoundedDoubleDetail::kIsOtherConstant<Constant>, int> = 0>
  NUXExpDoubleDouble(Constant constant)
      : NUXExpDoubleDouble(NUXExpBoundedDoubleDetail::ConstantOf<NUXExpDoubleDouble>(constant)) {}

  static NUXExpDoubleDouble Argument(double x) { return NUXExpDoubleDouble(x); }

  // The sign of the exact value, where the bound shows it.
  NUXExpSign_t Sign() const {
    using namespace NUXExpExpansionDetail;
    const double below = Hidden(Magnitude(_High) * (1 - 0x1p-52));
    const std::uint64_t bound = BitsOf(_Bound);  // NaN and -0 above infinity's bits
    if (!(bound < NUXExpPlatform::kInfinityBits && MagnitudeBits(below) > bound))
      return IsZero(_High) && bound == 0 ? NUXExpZero : NUXExpUndetermined;
    return NUXExpPlatform::IsBelowZero(_High) ? NUXExpNegative : NUXExpPositive;
  }

  NUXExpDoubleDouble operator+() const { return *this; }
  NUXExpDoubleDouble operator-() const { return {-_High, -_Low, _Bound}; }

  friend NUXExpDoubleDouble operator+(const NUXExpDoubleDouble& x, const NUXExpDoubleDouble& y) {
    using namespace NUXExpExpansionDetail;
    const WithError s = TwoSum(x._High, y._High);
    const double w = Hidden(s.error + Hidden(x._Low + y._Low));
    const WithError sum = TwoSum(s.value, w);
    const double rounding =
        Hidden(Hidden(Magnitude(x._High) + Magnitude(y._High)) * kSumRoundingBound);
    const double bound =
        BelowLargest(s.value) ? Hidden(Hidden(x._Bound + y._Bound) + rounding) : kUndecidable();
    return {sum.value, sum.error, Above(bound)};
  }
  friend NUXExpDoubleDouble operator-(const NUXExpDoubleDouble& x, const NUXExpDoubleDouble& y) {
    return x + -y;
  }
  friend NUXExpDoubleDouble operator*(const NUXExpDoubleDouble& x, const NUXExpDoubleDouble& y) {
    using namespace NUXExpExpansionDetail;
    const WithError p = TwoProduct(x._High, y._High);
    const double c = Hidden(Hidden(x._High * y._Low) + Hidden(x._Low * y._High));
    const WithError product = TwoSum(p.value, Hidden(p.error + c));
    double bound = Hidden(Magnitude(p.value) * kProductRoundingBound);
    bound = Hidden(bound + Hidden(Magnitude(x._High) * y._Bound));
    bound = Hidden(bound + Hidden(Magnitude(y._High) * x._Bound));
    bound = Hidden(bound + Hidden(x._Bound * y._Bound));
    if (!ProductIsExact(x._High, y._High, p.value)) bound = kUndecidable();
    return {product.value, product.error, Above(bound)};
  }
  friend NUXExpDoubleDouble operator/(const NUXExpDoubleDouble&, const NUXExpDoubleDouble&) {
    return {0.0, 0.0, kUndecidable()};
  }
  friend NUXExpDoubleDouble Sqrt(const NUXExpDoubleDouble&) { return {0.0, 0.0, kUndecidable()}; }

  NUXExpDoubleDouble& operator+=(const NUXExpDoubleDouble& y) { return *this = *this + y; }
  NUXExpDoubleDouble& operator-=(const NUXExpDoubleDouble& y) { return *this = *this - y; }
  NUXExpDoubleDouble& operator*=(const NUXExpDoubleDouble& y) { return *this = *this * y; }
  NUXExpDoubleDouble& operator/=(const NUXExpDoubleDouble& y) { return *this = *this / y; }

  friend NUXExpDoubleDouble Square(const NUXExpDoubleDouble& x) { return x * x; }
  friend NUXExpDoubleDouble Abs(const NUXExpDoubleDouble& x) {
    const NUXExpSign_t sign = x.Sign();
    if (sign == NUXExpUndetermined) return {0.0, 0.0, kUndecidable()};
    return sign == NUXExpNegative ? -x : x;
  }
  friend NUXExpDoubleDouble Min(const NUXExpDoubleDouble& x, const NUXExpDoubleDouble& y) {
    const NUXExpSign_t sign = (x - y).Sign();
    if (sign == NUXExpUndetermined) return {0.0, 0.0, kUndecidable()};
    return sign == NUXExpNegative ? x : y;
  }
  friend NUXExpDoubleDouble Max(const NUXExpDoubleDouble& x, const NUXExpDoubleDouble& y) {
    const NUXExpSign_t sign = (x - y).Sign();
    if (sign == NUXExpUndetermined) return {0.0, 0.0, kUndecidable()};
    return sign == NUXExpPositive ? x : y;
  }

 private:
  NUXExpDoubleDouble(double high, double low, double bound)
      : _High(high), _Low(low), _Bound(bound) {}

  static double kUndecidable() { return NUXExpPlatform::DoubleOf(NUXExpPlatform::kInfinityBits); }

  // The bound, summed in round to nearest, made an upper bound.
  static double Above(double bound) {
    using NUXExpPlatform::NUXExpErrorFree::Hidden;
    return Hidden(Hidden(bound * (1 + 0x1p-48)) + 0x1p-1060);
  }

  // Whether TwoProduct(a, b) = (p, e) is exact: a zero factor, or the
  // expansions' range for a product of two components.
  static bool ProductIsExact(double a, double b, double p) {
    using namespace NUXExpExpansionDetail;
    if (IsZero(a) || IsZero(b)) return true;
    if (!BelowLargest(a) || !BelowLargest(b)) return false;
#if !defined(NUXEXP_INTERNAL_FUSED_MULTIPLY_ADD)
    if (MagnitudeBits(a) < kSmallestNormalBits || MagnitudeBits(b) < kSmallestNormalBits)
      return false;
#endif
    return MagnitudeBits(p) >= kSmallestProductBits && BelowLargest(p);
  }

  double _High = 0.0, _Low = 0.0, _Bound = 0.0;
};

// The state in which the expansions' transformations are exact, for the
// life of the object: the hardware rounding to nearest (ties to even) and
// flush-to-zero and denormals-are-zero clear; afterwards every control bit
// as it was, and the status flags raised meanwhile kept. On x86 and
// aarch64 one register holds all of it; WebAssembly always rounds to
// nearest and never flushes; elsewhere <cfenv> sets the mode (no flush bit
// is set there by a caller's flags).
class NUXExpNearestState {
 public:
#if defined(NUXEXP_INTERNAL_KEEPS_CONTROL_BITS)
  NUXExpNearestState() = default;
#elif defined(__wasm__)
  // Nothing to set; provided, so that a scope of it is no unused variable.
  NUXExpNearestState() {}
#else
  NUXExpNearestState() : _Rounding(std::fegetround()) {
    if (_Rounding != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~NUXExpNearestState() {
    if (_Rounding != FE_TONEAREST) std::fesetround(_Rounding);
  }
#endif
  NUXExpNearestState(const NUXExpNearestState&) = delete;
  NUXExpNearestState& operator=(const NUXExpNearestState&) = delete;

 private:
#if defined(NUXEXP_INTERNAL_KEEPS_CONTROL_BITS)
  const NUXExpPlatform::SubnormalsKept _SubnormalsKept{
      NUXExpPlatform::HardwareRounding::kToNearest};
#elif !defined(__wasm__)
  const int _Rounding;
#endif
};

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_EXPANSION_H_
