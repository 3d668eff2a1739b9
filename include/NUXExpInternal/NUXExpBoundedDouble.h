// Internal: the number type of the filter's first pass. A double computed in
// whatever way the caller's thread rounds, beside an a-priori bound on its
// error, so that the sign of a formula is certain where the value clears
// the bound. It reads and writes no control register and no thread-local
// field, and costs one instruction per operation where a vector register
// holds two doubles:
//
//   lane 0   v   the value, each operation rounded in the caller's mode
//   lane 1   m   the same formula on magnitudes: for an argument x
//                |x| + t rounded, t = 2^-128, for a double c written in
//                the formula |c|; ma + mb for a sum or a difference, ma * mb
//                for a product; but for the first sum or difference of a
//                chain, of two exact operands, |v| + t rounded
//
//   (va, ma) + (vb, mb) = (va + vb, ma + mb)       one addition of pairs
//   (va, ma) - (vb, mb) = (va + (-vb), ma + mb)    a sign flip, one addition
//   (va, ma) * (vb, mb) = (va * vb, ma * mb)       one product of pairs
//   a - b, both exact:    (v, |v| + t),  v = a - b rounded
//
// The magnitude of a first difference is that of its own result, not
// |a| + |b|: the bound follows how far apart the points are, not where they
// are. Off the origin, orient2d's differences of coordinates near 2^20 that
// lie 2^-7 apart give m near 2^-7 that way, and near 2^21 the other.
// An argument is held as its value alone until its first operation, which
// makes the pair (x, |x| + t) only where the old rule applies.
//
// Beside the pair, small integers that describe the formula, not its
// values: they depend on the formula's shape alone, so that wherever it is
// inlined they are constants, and the compiler folds them away.
//
//   field        argument  constant c      a + b          a * b     a + b exact
//   _Operations  0         0               max(na,nb)+1   na+nb+1   2
//   _Size        1         0               Ta+Tb+1        Ta+Tb+1   1
//   _Degree      1         0               max(Ka,Kb)     Ka+Kb     1
//   _Growth      0         max(0,E-1022)   max(Aa,Ab)+1   Aa+Ab     max(Aa,Ab)+2
//   _Deficit     0         max(0,1023-E)   max(Sa,Sb)     Sa+Sb     0
//
// (E the biased exponent of c; "a + b exact": a sum or difference of an
// argument and an argument or a constant, none of them operated on but by
// negation or Abs.) Negation and Abs change no field; Min and Max take the
// larger of each, and one operation more.
//
// The error bound, derived. For a node of the formula let x be its exact
// value over the reals, v the value computed and M the exact value of the
// lane m's formula, with u = 2^-52, the relative error of one operation
// rounded in any of the four directions. One operation on doubles a, b is
//   fl(a o b) = (a' o b')(1 + r) + h,    |r| <= u,  |h| < 2^-1022,
// where a' is a, or 0 where denormals-are-zero reads a subnormal a as zero,
// and h is gradual underflow or flush-to-zero. Apart, |v - x| <= eM + H:
//
//   node       1 + e                        H, the part from h, a' and b'
//   argument   1                            2^-1022 (a flushed subnormal)
//   a + b      (1 + u) max(1 + ea, 1 + eb)  Ha + Hb + 3 * 2^-1022
//   a * b      (1 + u)(1 + ea)(1 + eb)      (1 + 2^-29)(Ma Hb + Mb Ha) + Ha Hb
//                                           + (2Ma + 2Mb + 1) 2^-1022
//
//   a + b exact   1 + u                      0
//
// For the last row, the first sum of a chain: a and b are exact, so with
// y = a' + b', |y - x| < 2^-1021, and v = y(1 + r) + h, less than 2^-1022
// more where lane 0's + (-0) flushes it; its m = fl(|v| + t) is at least
// (|v| + t)(1 - u), as t is normal. Take M = m / (1 - u)^2, the exact value
// of a leaf that two roundings brought to m. Then
//   |v - x| <= u/(1 - u) |v| + 2^-1018 <= u M - u t + 2^-1018 <= u M,
//   |x| <= |v|/(1 - u) + 2^-1018 <= M,   M >= m >= t,
// the last two as the rows above have them; its H is 0, as u t = 2^-180
// covers every flushed operand and result. For a negated or Abs operand
// the same holds of its value. And M < 2^(max(Aa,Ab)+2) U below.
//
// so 1 + e <= (1 + u)^n for n = _Operations. Every argument's M is its m,
// at least t, so every nonzero M is at least 2^-S t^K for its node's deficit S and
// degree K (a sum's is at least its larger term's, a product's is its
// factors'), and a zero M is an exact zero, computed without error. By
// induction, with T = _Size,
//
//   H <= 8T * 2^-1022 * 2^S t^-K * M <= 2^-80 M
//        where 128 K + S + 27 <= 942, for the whole formula (T < 2^24).
//
// The lane m is the same formula rounded the same way, so M <= m / ((1 -
// u)^n - 2^-80), and for n <= 2^20
//
//   |v - x| <= ((1 + u)^n - 1 + 2^-80) / ((1 - u)^n - 2^-80) * m
//           <= (un (1 + 2^-28) + 2^-79) m.
//
// The filter compares with that bound, multiplied in the caller's mode by
// a coefficient which covers the rounding of the product and the 2^-79:
//
//   e = fl(un (1 + 2^-26) * m)      the coefficient exact: 48 bits
//   v > e    certainly positive     v < -e   certainly negative
//
// (For n = 0 the value is exact and e = 0.) Nothing overflows, and no
// directed mode rounds an overflow to DBL_MAX, when every M is at most
// 2^1020: for U >= 1 a power of two above every argument's |x|, so that
// each argument's m = fl(|x| + t) is at most U too, a node's M is at most
// 2^A U^K (its growth A and degree K), so the caller of the first pass
// checks that the sum of the arguments' |x|, which is at least the largest
// of them, and is NaN or infinite when one of them is, stays below
// 2^((1020 - A) / K). An infinite or NaN argument, or a formula whose
// degree and constants leave no range, goes to the tight intervals, and
// so do division and the square root.
#ifndef NUXEXP_INTERNAL_BOUNDED_DOUBLE_H_
#define NUXEXP_INTERNAL_BOUNDED_DOUBLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "../NUXExpInterval.h"
#include "NUXExpFpBarrier.h"
#include "NUXExpIntegerEnclosure.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpBoundedDoubleDetail {

// 2^-exponent, by halvings, each exact.
constexpr double TwoToTheMinus(int exponent) {
  double power = 1.0;
  for (int i = 0; i < exponent; ++i) power *= 0.5;
  return power;
}

// A constant of the formula that is not a double: a float, an integer, or
// a long double, which is refused with a message rather than rounded.
template <typename Constant>
inline constexpr bool kIsOtherConstant =
    !std::is_same_v<Constant, double> &&
    (std::is_floating_point_v<Constant> || NUXExpPlatform::kIsIntegerType<Constant>);

}  // namespace NUXExpBoundedDoubleDetail

// The refusal of a long double, in a formula or among the arguments: it
// would be rounded to double silently.
#define NUXEXP_INTERNAL_NO_LONG_DOUBLE                                                         \
  "NUXExpFilter::Sign takes doubles, floats, integers and std::arrays of them; a long double " \
  "or another type would be rounded to double silently"

class NUXExpBoundedDouble {
 public:
  // The formula's shape alone: the small integers of the table above, a
  // number type of their own. The filter calls the formula on these first,
  // so that it knows before any value is computed whether the bound can
  // decide and the arguments are in its range; where not, it computes no
  // lane at all, and raises no flag that the formula on intervals would
  // not (the floor t raised to a degree past the bound's underflows, and
  // past the range a lane overflows, and then meets inf - inf). Where the
  // formula is inlined every field is a constant, and this call costs
  // nothing.
  //   formula(Shape::Argument(), Shape::Argument()).Decides(magnitudes)
  class Shape {
   public:
    // A constant written in the formula: a double, exact, with the shape
    // that its exponent gives it; a float or an integer as the double or
    // the exact parts that hold it.
    //   Shape(2.0)   // _Growth 1, _Deficit 0
    Shape(double constant);
    template <typename Constant,
              std::enable_if_t<NUXExpBoundedDoubleDetail::kIsOtherConstant<Constant>, int> = 0>
    Shape(Constant constant);

    // A number declared without a value: the constant zero, as in the
    // other passes.
    Shape() : Shape(0, 0, 0, 0, 0) {}

    // An argument of the formula.
    static Shape Argument(double = 0.0) { return Shape(0, 1, 1, 0, 0); }

    // Whether the bound can decide a formula of this shape on arguments
    // whose magnitudes sum to `magnitudes` (NaN or infinite where one is):
    // the conditions of the derivation above, in the order it states them.
    bool Decides(double magnitudes) const;

    // An operand that no operation has rounded: an argument or a constant,
    // negated or not, Abs or not. Of these only an argument is of degree 1,
    // and only an argument is held as its value alone (in both lanes).
    bool IsExact() const { return _Operations == 0; }
    bool IsArgument() const { return _Operations == 0 && _Degree == 1; }
    // a + b or a - b where both are exact and one is an argument:
    // (v, |v| + t).
    static bool IsExactSum(const Shape& a, const Shape& b) {
      return a.IsExact() && b.IsExact() && (a.IsArgument() || b.IsArgument());
    }

    Shape operator+() const { return *this; }
    Shape operator-() const { return *this; }
    Shape& operator+=(const Shape& b) { return *this = *this + b; }
    Shape& operator-=(const Shape& b) { return *this = *this - b; }
    Shape& operator*=(const Shape& b) { return *this = *this * b; }
    Shape& operator/=(const Shape& b) { return *this = *this / b; }
    friend Shape operator+(const Shape& a, const Shape& b) {
      return IsExactSum(a, b) ? ExactSumOf(a, b) : SumOf(a, b);
    }
    friend Shape operator-(const Shape& a, const Shape& b) { return a + b; }
    friend Shape operator*(const Shape& a, const Shape& b) { return ProductOf(a, b); }
    friend Shape operator/(const Shape&, const Shape&) { return Undecidable(); }
    friend Shape Sqrt(const Shape&) { return Undecidable(); }
    friend Shape Square(const Shape& a) { return a * a; }
    friend Shape Abs(const Shape& a) { return a; }
    friend Shape Min(const Shape& a, const Shape& b) { return ChoiceOf(a, b); }
    friend Shape Max(const Shape& a, const Shape& b) { return ChoiceOf(a, b); }

   private:
    friend class NUXExpBoundedDouble;

    Shape(int operations, int size, int degree, int growth, int deficit)
        : _Operations(operations),
          _Size(size),
          _Degree(degree),
          _Growth(growth),
          _Deficit(deficit) {}

    static int Saturated(int value, int limit) { return value < limit ? value : limit; }
    static int Larger(int a, int b) { return a > b ? a : b; }
    static Shape SumOf(const Shape& a, const Shape& b);
    static Shape ProductOf(const Shape& a, const Shape& b);
    static Shape ChoiceOf(const Shape& a, const Shape& b);
    static Shape ExactSumOf(const Shape& a, const Shape& b);
    static Shape Undecidable() { return Shape(kOperationLimit, 0, 0, 0, 0); }

    int _Operations, _Size, _Degree, _Growth, _Deficit;
  };

  // A constant written in the formula, exact, with the shape that its
  // exponent gives it; an integer of more than 53 binary digits as the sum
  // of the exact parts that hold it, never rounded to one double.
  //   NUXExpBoundedDouble(2.0)   // _Growth 1, _Deficit 0
  NUXExpBoundedDouble(double constant);
  template <typename Constant,
            std::enable_if_t<NUXExpBoundedDoubleDetail::kIsOtherConstant<Constant>, int> = 0>
  NUXExpBoundedDouble(Constant constant);

  // A number declared without a value: the constant zero, in every pass
  // of the filter (NUXExpGuardedInterval's is [0, 0]).
  //   decltype(a) sum;   // 0
  NUXExpBoundedDouble() : NUXExpBoundedDouble(0.0) {}

  // An argument of the formula: exact, of degree 1, its magnitude at least
  // 2^-128. Held as its value alone until its first operation.
  static NUXExpBoundedDouble Argument(double argument);

  // The sum of the arguments' magnitudes, which CertainSign checks: at
  // least the largest of them, NaN or infinite where one of them is.
  //   MagnitudeOfArguments({-2.0, 3.0})   // 5
  template <std::size_t count>
  static double MagnitudeOfArguments(const std::array<double, count>& arguments);

  // The lane m: the formula on magnitudes, rounded in the caller's mode.
  double Magnitude() const { return Bounded()[1]; }

  // 1 (certainly positive) or -1 (certainly negative) where the bound
  // decides the sign and the arguments, whose magnitudes sum to at most
  // `magnitudes`, are in the range; 0 where it does not decide.
  int CertainSign(double magnitudes) const;

  NUXExpBoundedDouble operator+() const { return *this; }
  NUXExpBoundedDouble operator-() const;
  // As a = a + b, and so on: the same operations.
  NUXExpBoundedDouble& operator+=(const NUXExpBoundedDouble& b) { return *this = *this + b; }
  NUXExpBoundedDouble& operator-=(const NUXExpBoundedDouble& b) { return *this = *this - b; }
  NUXExpBoundedDouble& operator*=(const NUXExpBoundedDouble& b) { return *this = *this * b; }
  NUXExpBoundedDouble& operator/=(const NUXExpBoundedDouble& b) { return *this = *this / b; }
  friend NUXExpBoundedDouble operator+(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);
  friend NUXExpBoundedDouble operator-(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);
  friend NUXExpBoundedDouble operator*(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);
  // Division and the square root compile, and leave the sign to the tight
  // intervals.
  friend NUXExpBoundedDouble operator/(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);
  friend NUXExpBoundedDouble Sqrt(const NUXExpBoundedDouble& a);
  friend NUXExpBoundedDouble Square(const NUXExpBoundedDouble& a);
  friend NUXExpBoundedDouble Abs(const NUXExpBoundedDouble& a);
  friend NUXExpBoundedDouble Min(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);
  friend NUXExpBoundedDouble Max(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);

 private:
  using Pair = NUXExpPlatform::BoundPair;

  // The least magnitude of an argument, t = 2^-kLeastMagnitudeExponent,
  // written once: halving is exact.
  static constexpr int kLeastMagnitudeExponent = 128;
  static constexpr double kLeastMagnitude =
      NUXExpBoundedDoubleDetail::TwoToTheMinus(kLeastMagnitudeExponent);
  // Past these a formula is not decided by the bound: 2^20 operations on a
  // chain, 2^24 in all, or no range left. Every field saturates.
  static constexpr int kOperationLimit = 1 << 20;
  static constexpr int kSizeLimit = 1 << 24;
  static constexpr int kScaleLimit = 1021;

  NUXExpBoundedDouble(Pair valueAndMagnitude, Shape shape)
      : _ValueAndMagnitude(valueAndMagnitude), _Shape(shape) {}

  // The pair (value, magnitude) by the rules of the table: for an argument,
  // (x + (-0), |x| + t) made now.
  Pair Bounded() const;
  template <NUXExpPlatform::Operation operation>
  static NUXExpBoundedDouble ExactSum(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b);

  Pair _ValueAndMagnitude;
  Shape _Shape;
};

namespace NUXExpBoundedDoubleDetail {

using NUXExpPlatform::BitsOf;
using NUXExpPlatform::BoundPair;
using NUXExpPlatform::BoundPairBits;
using NUXExpPlatform::kSignBit;
using NUXExpPlatform::PairOf;

// One operation on both lanes, rounded by the hardware in the caller's mode
// (never by the mode-free back end's own rounding: the bound holds in every
// direction). Its result is hidden behind a barrier, so that the caller's
// -ffast-math sees no chain of operations: it can neither regroup one,
// which could lengthen it past the operations that the bound allows for,
// nor fuse a product into a sum, nor fold more than one operation on
// values it knows. One operation folded at compile time is rounded to
// nearest, which the bound allows for. The operands need no barrier of
// their own: each is an argument, a constant or the hidden result of
// another operation; hiding them too would cost a copy of every operand
// that the formula uses again.
template <NUXExpPlatform::Operation operation>
NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair Evaluated(BoundPair a, BoundPair b) {
  BoundPair result = NUXExpPlatform::Plainly<operation>(a, b);
  NUXExpPlatform::HideFromOptimizer(result);
  return result;
}

// (x, |x|), the magnitude by clearing the sign bit.
inline BoundPair WithMagnitude(double x) {
  return PairOf(BitsOf(BoundPair{x, x}) & BoundPairBits{~std::uint64_t{0}, ~kSignBit});
}

inline BoundPair NegateLane0(BoundPair pair) {
  return PairOf(BitsOf(pair) ^ BoundPairBits{kSignBit, 0});
}

}  // namespace NUXExpBoundedDoubleDetail

namespace NUXExpBoundedDoubleDetail {

// A constant of the formula that is not a double, as Number makes
// constants: a float exactly, whatever the flush bits; an integer as the
// sum of the exact parts that hold it (one part up to 53 binary digits).
template <typename Number, typename Constant>
Number ConstantOf(Constant constant) {
  static_assert(!std::is_same_v<Constant, long double>, NUXEXP_INTERNAL_NO_LONG_DOUBLE);
  if constexpr (std::is_same_v<Constant, float>) {
    return Number(NUXExpPlatform::ExactDoubleOfFloat(constant));
  } else {
    const auto parts =
        NUXExpPlatform::ExactPartsOf<std::numeric_limits<Constant>::digits>(constant);
    Number sum(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) sum = sum + Number(parts[i]);
    return sum;
  }
}

}  // namespace NUXExpBoundedDoubleDetail

inline NUXExpBoundedDouble::Shape::Shape(double constant) : Shape(0, 0, 0, 0, 0) {
  const int exponent = static_cast<int>((NUXExpPlatform::BitsOf(constant) >> 52) & 0x7FF);
  if (NUXExpPlatform::IsZeroValue(constant)) return;
  // A subnormal constant may be read as zero; an infinite or NaN one has
  // no magnitude to bound.
  if (exponent == 0 || exponent == 0x7FF) {
    *this = Undecidable();
    return;
  }
  _Growth = Larger(0, exponent - 1022);   // |c| < 2^(E - 1022)
  _Deficit = Larger(0, 1023 - exponent);  // |c| >= 2^(E - 1023)
}

template <typename Constant,
          std::enable_if_t<NUXExpBoundedDoubleDetail::kIsOtherConstant<Constant>, int>>
inline NUXExpBoundedDouble::Shape::Shape(Constant constant)
    : Shape(NUXExpBoundedDoubleDetail::ConstantOf<Shape>(constant)) {}

inline NUXExpBoundedDouble::Shape NUXExpBoundedDouble::Shape::SumOf(const Shape& a,
                                                                    const Shape& b) {
  return Shape(Saturated(Larger(a._Operations, b._Operations) + 1, kOperationLimit),
               Saturated(a._Size + b._Size + 1, kSizeLimit), Larger(a._Degree, b._Degree),
               Saturated(Larger(a._Growth, b._Growth) + 1, kScaleLimit),
               Larger(a._Deficit, b._Deficit));
}

inline NUXExpBoundedDouble::Shape NUXExpBoundedDouble::Shape::ProductOf(const Shape& a,
                                                                        const Shape& b) {
  return Shape(Saturated(a._Operations + b._Operations + 1, kOperationLimit),
               Saturated(a._Size + b._Size + 1, kSizeLimit),
               Saturated(a._Degree + b._Degree, kScaleLimit),
               Saturated(a._Growth + b._Growth, kScaleLimit),
               Saturated(a._Deficit + b._Deficit, kScaleLimit));
}

inline NUXExpBoundedDouble::Shape NUXExpBoundedDouble::Shape::ExactSumOf(const Shape& a,
                                                                         const Shape& b) {
  // (Test-only seam: the filter's tests take the error of the first sum
  // away, and their differential must fail.)
#if defined(NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS)
  constexpr int kOperations = NUXEXP_TEST_FILTER_EXACT_SUM_OPERATIONS;
#else
  constexpr int kOperations = 2;
#endif
  return Shape(kOperations, 1, 1, Saturated(Larger(a._Growth, b._Growth) + 2, kScaleLimit), 0);
}

// One operation more than a sum covers a choice between two operands that
// denormals-are-zero compares as equal; the larger magnitude grows nothing.
inline NUXExpBoundedDouble::Shape NUXExpBoundedDouble::Shape::ChoiceOf(const Shape& a,
                                                                       const Shape& b) {
  Shape shape = SumOf(a, b);
  shape._Growth = Larger(a._Growth, b._Growth);
  return shape;
}

// The shape's conditions are constants where the formula is inlined; the
// one on the arguments is compared on the bits, so that a NaN sum fails it
// whatever the caller's flags let the compiler assume.
inline bool NUXExpBoundedDouble::Shape::Decides(double magnitudes) const {
  if (_Operations >= kOperationLimit || _Size >= kSizeLimit || _Growth > 1020 ||
      _Degree >= kScaleLimit || _Deficit >= kScaleLimit)
    return false;
  // log2(8T) < 27.
  if (kLeastMagnitudeExponent * _Degree + _Deficit + 27 > 942) return false;
  // The sum is below 2^(E - 1022) for its biased exponent E (2047 where it
  // is infinite or NaN), and needs K * max(0, E - 1022) <= 1020 - A: where
  // the shape is a constant, one comparison of the bits with the least
  // sum that fails; elsewhere by a product, which costs no division.
  const std::uint64_t sumBits = NUXExpPlatform::BitsOf(magnitudes);
  if (__builtin_constant_p(_Degree) && __builtin_constant_p(_Growth) && _Degree > 0) {
    const int largestExponent = 1022 + (1020 - _Growth) / _Degree;
    return sumBits < std::uint64_t(largestExponent + 1) << 52;
  }
  const int exponent = static_cast<int>(sumBits >> 52);
  const int beyondOne = exponent > 1022 ? exponent - 1022 : 0;
  return _Degree * beyondOne <= 1020 - _Growth;
}

inline NUXExpBoundedDouble::NUXExpBoundedDouble(double constant)
    : _ValueAndMagnitude(NUXExpBoundedDoubleDetail::WithMagnitude(constant)), _Shape(constant) {}

template <typename Constant,
          std::enable_if_t<NUXExpBoundedDoubleDetail::kIsOtherConstant<Constant>, int>>
inline NUXExpBoundedDouble::NUXExpBoundedDouble(Constant constant)
    : NUXExpBoundedDouble(NUXExpBoundedDoubleDetail::ConstantOf<NUXExpBoundedDouble>(constant)) {}

inline NUXExpBoundedDouble NUXExpBoundedDouble::Argument(double argument) {
  return NUXExpBoundedDouble(Pair{argument, argument}, Shape::Argument());
}

template <std::size_t count>
inline double NUXExpBoundedDouble::MagnitudeOfArguments(
    const std::array<double, count>& arguments) {
  using namespace NUXExpBoundedDoubleDetail;
  // Two at a time in a pair, then its two lanes: every term is at least 0,
  // so each partial sum is at least each of its terms in any mode, and the
  // sum is hidden, so that no assumption of the caller's flags about NaN
  // reaches the comparison of its bits.
  const auto magnitudesOf = [&](std::size_t i) {
    const BoundPair two{arguments[i], i + 1 < count ? arguments[i + 1] : 0.0};
    return PairOf(BitsOf(two) & BoundPairBits{~kSignBit, ~kSignBit});
  };
  // Unrolled, the parts stay in registers: the test comes before the
  // formula, and a loop over them in memory would delay it.
  BoundPair sum = magnitudesOf(0);
#pragma GCC unroll 64
  for (std::size_t i = 2; i < count; i += 2) sum = sum + magnitudesOf(i);
  NUXExpPlatform::HideFromOptimizer(sum);
  double total = sum[0] + sum[1];
  NUXExpPlatform::HideFromOptimizer(total);
  return total;
}

inline NUXExpBoundedDouble::Pair NUXExpBoundedDouble::Bounded() const {
  using namespace NUXExpBoundedDoubleDetail;
  if (!_Shape.IsArgument()) return _ValueAndMagnitude;
  // (x + (-0), |x| + t): one addition of a constant, which no copy of the
  // constant precedes, as a maximum's operand order would need. It leaves
  // x as it is, or flushes a subnormal x to zero, which the argument's size
  // of 1 allows for; the magnitude is at least |x| and t, NaN where x is
  // NaN, and t where denormals-are-zero reads a subnormal x as zero. From
  // lane 0 alone, which holds the argument negated or Abs as the formula
  // made it.
  BoundPair pair = WithMagnitude(_ValueAndMagnitude[0]) + BoundPair{-0.0, kLeastMagnitude};
  NUXExpPlatform::HideFromOptimizer(pair);
  return pair;
}

template <NUXExpPlatform::Operation operation>
inline NUXExpBoundedDouble NUXExpBoundedDouble::ExactSum(const NUXExpBoundedDouble& a,
                                                         const NUXExpBoundedDouble& b) {
  using namespace NUXExpBoundedDoubleDetail;
  // v = a + b or a - b on the values alone, in lane 0 of each, rounded as
  // any other operation and hidden as its result is; then (v + (-0),
  // |v| + t), as an argument's pair is made.
  double v = NUXExpPlatform::Plainly<operation>(a._ValueAndMagnitude[0], b._ValueAndMagnitude[0]);
  NUXExpPlatform::HideFromOptimizer(v);
  BoundPair pair = WithMagnitude(v) + BoundPair{-0.0, kLeastMagnitude};
  NUXExpPlatform::HideFromOptimizer(pair);
  return NUXExpBoundedDouble(pair, a._Shape + b._Shape);
}

inline NUXExpBoundedDouble NUXExpBoundedDouble::operator-() const {
  return NUXExpBoundedDouble(NUXExpBoundedDoubleDetail::NegateLane0(_ValueAndMagnitude), _Shape);
}

// The shapes are constants where the formula is inlined, so that each
// operator compiles to one of its two rules.
inline NUXExpBoundedDouble operator+(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b) {
  using namespace NUXExpBoundedDoubleDetail;
  using Number = NUXExpBoundedDouble;
  if (Number::Shape::IsExactSum(a._Shape, b._Shape))
    return Number::ExactSum<NUXExpPlatform::Operation::kAdd>(a, b);
  return Number(Evaluated<NUXExpPlatform::Operation::kAdd>(a.Bounded(), b.Bounded()),
                a._Shape + b._Shape);
}

inline NUXExpBoundedDouble operator-(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b) {
  using namespace NUXExpBoundedDoubleDetail;
  using Number = NUXExpBoundedDouble;
  if (Number::Shape::IsExactSum(a._Shape, b._Shape))
    return Number::ExactSum<NUXExpPlatform::Operation::kSubtract>(a, b);
  return Number(Evaluated<NUXExpPlatform::Operation::kAdd>(a.Bounded(), NegateLane0(b.Bounded())),
                a._Shape - b._Shape);
}

inline NUXExpBoundedDouble operator*(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b) {
  using namespace NUXExpBoundedDoubleDetail;
  return NUXExpBoundedDouble(
      Evaluated<NUXExpPlatform::Operation::kMultiply>(a.Bounded(), b.Bounded()),
      a._Shape * b._Shape);
}

inline NUXExpBoundedDouble operator/(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b) {
  return NUXExpBoundedDouble(a._ValueAndMagnitude, a._Shape / b._Shape);
}

inline NUXExpBoundedDouble Sqrt(const NUXExpBoundedDouble& a) {
  return NUXExpBoundedDouble(a._ValueAndMagnitude, Sqrt(a._Shape));
}

inline NUXExpBoundedDouble Square(const NUXExpBoundedDouble& a) { return a * a; }

inline NUXExpBoundedDouble Abs(const NUXExpBoundedDouble& a) {
  using namespace NUXExpBoundedDoubleDetail;
  const BoundPairBits noSign = BoundPairBits{~kSignBit, ~std::uint64_t{0}};
  return NUXExpBoundedDouble(PairOf(BitsOf(a._ValueAndMagnitude) & noSign), Abs(a._Shape));
}

// The value chosen by a comparison, and the larger magnitude. Within the
// range no operand is NaN or infinite; outside it the result is not used.
// The comparisons are on the bits: a comparison of doubles raises the
// invalid flag on a NaN, which the formula on intervals may not raise.
inline NUXExpBoundedDouble Min(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b) {
  using NUXExpPlatform::IsBelow;
  const NUXExpPlatform::BoundPair pa = a.Bounded(), pb = b.Bounded();
  const double va = pa[0], vb = pb[0], ma = pa[1], mb = pb[1];
  return NUXExpBoundedDouble(
      NUXExpPlatform::BoundPair{IsBelow(va, vb) ? va : vb, IsBelow(mb, ma) ? ma : mb},
      Min(a._Shape, b._Shape));
}

inline NUXExpBoundedDouble Max(const NUXExpBoundedDouble& a, const NUXExpBoundedDouble& b) {
  using NUXExpPlatform::IsBelow;
  const NUXExpPlatform::BoundPair pa = a.Bounded(), pb = b.Bounded();
  const double va = pa[0], vb = pb[0], ma = pa[1], mb = pb[1];
  return NUXExpBoundedDouble(
      NUXExpPlatform::BoundPair{IsBelow(vb, va) ? va : vb, IsBelow(mb, ma) ? ma : mb},
      Max(a._Shape, b._Shape));
}

inline int NUXExpBoundedDouble::CertainSign(double magnitudes) const {
  if (!_Shape.Decides(magnitudes)) return 0;
    // n * 2^-52 * (1 + 2^-26): 27 bits times at most 21, exact. (Test-only
    // seam: the filter's tests weaken it, and their differential must fail.)
#if defined(NUXEXP_TEST_FILTER_ERROR_PER_OPERATION)
  constexpr double kErrorPerOperation = NUXEXP_TEST_FILTER_ERROR_PER_OPERATION;
#else
  constexpr double kErrorPerOperation = 0x1p-52 * (1.0 + 0x1p-26);
#endif
  const double coefficient = static_cast<double>(_Shape._Operations) * kErrorPerOperation;
  const Pair valueAndMagnitude = Bounded();
  const double bound = coefficient * valueAndMagnitude[1];
  // Within the range every value here is finite, so a plain comparison
  // answers whatever the caller's flags assume; the sign is the value's
  // sign bit. Both from the pair's bits, which stay in their register.
  using namespace NUXExpPlatform;
  const BoundPair magnitude =
      PairOf(BitsOf(valueAndMagnitude) & BoundPairBits{~kSignBit, ~std::uint64_t{0}});
  if (!(magnitude[0] > bound)) return 0;
  return 1 - 2 * (SignBitsOf(BitsOf(valueAndMagnitude)) & 1);
}

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_BOUNDED_DOUBLE_H_
