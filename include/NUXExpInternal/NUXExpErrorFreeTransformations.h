// Internal: the error-free transformations of round-to-nearest arithmetic,
// each exact under the condition stated beside it, and never otherwise:
// the mode-free back end's rounding (NUXExpModeFreeArithmetic.h) and the
// exact stage's expansions (NUXExpExpansion.h) are built on them.
//
//   transformation   gives              exact when
//   TwoSum           a + b = s + e      round to nearest, s finite
//                    (Knuth)
//   FastTwoSum       a + b = s + e      the same, and |a| >= |b|
//                    (Dekker)
//   Split            a = high + low,    round to nearest, |a| < 2^996
//                    26 bits each       (Veltkamp)
//   TwoProduct       a * b = p + e      round to nearest, p finite, and e
//                    (Dekker, or one    not below the subnormals: a * b is
//                    fused multiply-    an integer times 2^(qa + qb), the
//                    add)               operands' lowest bits, and needs
//                                       qa + qb >= -1074, which
//                                       |p| >= 2^-968 ensures; Dekker's
//                                       product needs |a|, |b| in
//                                       [2^-1022, 2^996) besides
//
// Included by NUXExpFpBarrier.h, below the register barrier that every
// intermediate value here passes, so that a caller's -ffast-math can neither regroup a sum nor fuse
// a product into the split: each is the operation as written, rounded once.
#ifndef NUXEXP_INTERNAL_ERROR_FREE_TRANSFORMATIONS_H_
#define NUXEXP_INTERNAL_ERROR_FREE_TRANSFORMATIONS_H_

#if defined(__FMA__) && defined(__x86_64__)
#include <immintrin.h>
#endif

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

namespace NUXExpErrorFree {

// A value the compiler must take as it is: computed where it stands, never
// regrouped with what follows.
template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value Hidden(Value value) {
  HideFromOptimizer(value);
  return value;
}

// Dekker's split of a double of magnitude below 2^996 into two halves of 26
// bits or fewer, exactly: a = high + low. On a double, or lane by lane on a
// pair.
template <typename Value>
struct Halves {
  Value high, low;
};

template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Halves<Value> Split(Value a) {
  const Value c = Hidden(Hidden(0x1p27 + 1) * a);
  const Value high = Hidden(c - Hidden(c - a));
  return {high, Hidden(a - high)};
}

// The exact error a * b - p of p = nearest(a * b), for a and b scaled into
// [1, 4] or both moderate (below). That error is a double, so where the
// target fuses a multiply-add in hardware one instruction gives it exactly.
// Only an instruction will do: without one, fma is a library call, far
// slower than Dekker's product, which is used there, and whose every step
// is exact.
#if defined(__FP_FAST_FMA) || defined(__FMA__) || defined(__ARM_FEATURE_FMA)
#define NUXEXP_INTERNAL_FUSED_MULTIPLY_ADD
#endif

// On a double, or lane by lane on a pair (one packed instruction).
NUXEXP_INTERNAL_ALWAYS_INLINE double FusedMultiplyAdd(double a, double b, double c) {
  return __builtin_fma(a, b, c);
}

NUXEXP_INTERNAL_ALWAYS_INLINE BoundPair FusedMultiplyAdd(BoundPair a, BoundPair b, BoundPair c) {
#if defined(__FMA__) && defined(__x86_64__)
  // Named: inlined into the product, GCC leaves the lanes' two scalar
  // instructions unpaired, with their unpacking and packing around them.
  return _mm_fmadd_pd(a, b, c);
#else
  return BoundPair{__builtin_fma(a[0], b[0], c[0]), __builtin_fma(a[1], b[1], c[1])};
#endif
}

template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value ProductErrorOfHalves(Halves<Value> x, Halves<Value> y,
                                                         Value p) {
  Value e = Hidden(Hidden(x.high * y.high) - p);
  e = Hidden(e + Hidden(x.high * y.low));
  e = Hidden(e + Hidden(x.low * y.high));
  return Hidden(e + Hidden(x.low * y.low));
}

template <typename Value>
NUXEXP_INTERNAL_ALWAYS_INLINE Value ProductError(Value a, Value b, Value p) {
#if defined(NUXEXP_INTERNAL_FUSED_MULTIPLY_ADD)
  return Hidden(FusedMultiplyAdd(a, b, -p));
#else
  return ProductErrorOfHalves(Split(a), Split(b), p);
#endif
}

// A sum or product with its exact error: value + error is exact.
struct WithError {
  double value, error;
};

// Knuth's TwoSum: six operations, no condition on the operands' order.
NUXEXP_INTERNAL_ALWAYS_INLINE WithError TwoSum(double a, double b) {
  const double s = Hidden(a + b);
  const double bPart = Hidden(s - a);
  const double aPart = Hidden(s - bPart);
  const double bError = Hidden(b - bPart);
  const double aError = Hidden(a - aPart);
  return {s, Hidden(aError + bError)};
}

// Dekker's FastTwoSum: three operations, where |a| >= |b|.
NUXEXP_INTERNAL_ALWAYS_INLINE WithError FastTwoSum(double a, double b) {
  const double s = Hidden(a + b);
  return {s, Hidden(b - Hidden(s - a))};
}

// The product and its exact error, under the conditions of the table.
NUXEXP_INTERNAL_ALWAYS_INLINE WithError TwoProduct(double a, double b) {
  const double p = Hidden(a * b);
  return {p, ProductError(a, b, p)};
}

}  // namespace NUXExpErrorFree

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_ERROR_FREE_TRANSFORMATIONS_H_
