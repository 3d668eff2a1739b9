// Internal: the number of the filter's second pass, an interval inside the
// filter's guard. The guard has made the mode downward and set flushing
// aside (SubnormalsKept) once for the whole formula, so every operation
// here is the operator's own bound formula (NUXExpIntervalBounds.h,
// NUXExpIntervalFunctions.h), bit for bit, without the probe of the mode
// and the flush test that each public operator makes for itself:
//
//   operation   public operator                  here
//   x + y       probe, load, flush test, sum     sum
//   x * y       probe, load, product (zero       product (zero bounds by
//               bounds by the table out of       the table in line)
//               line, with a flush test)
//   Sqrt(x)     probe, flush test, root          root
//
// Inline in both forms, the bounds in registers. Only the filter makes
// these numbers, and only inside its guard.
#ifndef NUXEXP_INTERNAL_GUARDED_INTERVAL_H_
#define NUXEXP_INTERNAL_GUARDED_INTERVAL_H_

#include <type_traits>

#include "../NUXExpInterval.h"
#include "../NUXExpIntervalFunctions.h"
#include "../NUXExpRounding.h"
#include "NUXExpIntervalBounds.h"

NUXEXP_BEGIN_NAMESPACE

class NUXExpGuardedInterval {
 public:
  // A number declared without a value: [0, 0], the constant zero of the
  // first pass too (not NUXExpInterval's default, which is reversed).
  NUXExpGuardedInterval() : _Bounds{0.0, 0.0} {}
  // The point interval [x, x], as NUXExpInterval(x) makes it.
  NUXExpGuardedInterval(double x) : NUXExpGuardedInterval(NUXExpInterval(x)) {}
  // An integer written in the formula: its enclosure, as NUXExpInterval(n)
  // makes it, never rounded to one double.
  template <typename Integer,
            std::enable_if_t<NUXExpPlatform::kIsEnclosedInteger<Integer>, int> = 0>
  NUXExpGuardedInterval(Integer n) : NUXExpGuardedInterval(NUXExpInterval(n)) {}

  // The bounds of x as they are.
  explicit NUXExpGuardedInterval(const NUXExpInterval& x)
      : _Bounds{x.LowerBound(), x.UpperBound()} {}

  // The bounds as an interval, and its sign as NUXExpInterval::Sign()
  // answers it.
  NUXExpInterval Interval() const { return NUXExpInterval(_Bounds[0], _Bounds[1]); }
  NUXExpSign_t Sign() const { return Interval().Sign(); }

  NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpGuardedInterval operator+() const { return *this; }
  NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpGuardedInterval operator-() const {
    return NUXExpGuardedInterval(-Interval());
  }
  // As x = x + y, and so on: the same bound formulas.
  NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpGuardedInterval& operator+=(const NUXExpGuardedInterval& y) {
    return *this = *this + y;
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpGuardedInterval& operator-=(const NUXExpGuardedInterval& y) {
    return *this = *this - y;
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpGuardedInterval& operator*=(const NUXExpGuardedInterval& y) {
    return *this = *this * y;
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE NUXExpGuardedInterval& operator/=(const NUXExpGuardedInterval& y) {
    return *this = *this / y;
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval operator+(
      const NUXExpGuardedInterval& x, const NUXExpGuardedInterval& y) {
    return NUXExpGuardedInterval(
        NUXExpIntervalDetail::SumOf(x._Bounds, y._Bounds, NUXExpPlatform::Surroundings::kGuarded));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval operator-(
      const NUXExpGuardedInterval& x, const NUXExpGuardedInterval& y) {
    return NUXExpGuardedInterval(NUXExpIntervalDetail::DifferenceOf(
        x._Bounds, y._Bounds, NUXExpPlatform::Surroundings::kGuarded));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval operator*(
      const NUXExpGuardedInterval& x, const NUXExpGuardedInterval& y) {
    return NUXExpGuardedInterval(NUXExpIntervalDetail::ProductOf(
        x._Bounds, y._Bounds, NUXExpPlatform::Surroundings::kGuarded));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval operator/(
      const NUXExpGuardedInterval& x, const NUXExpGuardedInterval& y) {
    return NUXExpGuardedInterval(NUXExpIntervalDetail::QuotientOf(
        x._Bounds, y._Bounds, NUXExpPlatform::Surroundings::kGuarded));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval Square(
      const NUXExpGuardedInterval& x) {
    return NUXExpGuardedInterval(NUXExpIntervalFunctionsDetail::SquareOf(
        x._Bounds[0], x._Bounds[1], NUXExpPlatform::Surroundings::kGuarded));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval Sqrt(const NUXExpGuardedInterval& x) {
    return NUXExpGuardedInterval(NUXExpIntervalFunctionsDetail::RootOf(
        x._Bounds[0], x._Bounds[1], NUXExpPlatform::Surroundings::kGuarded));
  }
  // The exact functions round nothing: NUXExpInterval's own.
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval Abs(const NUXExpGuardedInterval& x) {
    return NUXExpGuardedInterval(Abs(x.Interval()));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval Min(const NUXExpGuardedInterval& x,
                                                                 const NUXExpGuardedInterval& y) {
    return NUXExpGuardedInterval(Min(x.Interval(), y.Interval()));
  }
  NUXEXP_INTERNAL_ALWAYS_INLINE friend NUXExpGuardedInterval Max(const NUXExpGuardedInterval& x,
                                                                 const NUXExpGuardedInterval& y) {
    return NUXExpGuardedInterval(Max(x.Interval(), y.Interval()));
  }

 private:
  explicit NUXExpGuardedInterval(NUXExpPlatform::BoundPair bounds) : _Bounds(bounds) {}

  NUXExpPlatform::BoundPair _Bounds;
};

// The state that the numbers above assume, for the life of the object:
// rounding toward minus infinity, flush-to-zero and denormals-are-zero
// clear (and in the mode-free back end the hardware at round-to-nearest,
// on x86 and aarch64); afterwards the caller's mode and every other control bit as they
// were, and the status flags raised meanwhile kept. Where one register
// holds all of it, one read and one write each way; elsewhere the flush
// bits set aside, a guard, and the operators' own switch.
class NUXExpGuardedState {
#if defined(__i386__) && !defined(NUXEXP_INTERNAL_ONE_WORD_MODE_AND_FLUSH)
  class X87FieldKept {
   public:
    X87FieldKept() : _Field(NUXExpPlatform::X87RoundingField()) {}
    ~X87FieldKept() {
      if (NUXExpPlatform::X87RoundingField() != _Field)
        NUXExpPlatform::WriteX87RoundingField(_Field);
    }
    X87FieldKept(const X87FieldKept&) = delete;
    X87FieldKept& operator=(const X87FieldKept&) = delete;

   private:
    const unsigned int _Field;
  };
#endif

 public:
#if defined(NUXEXP_INTERNAL_ONE_WORD_MODE_AND_FLUSH)
  NUXExpGuardedState() = default;
#else
  NUXExpGuardedState() { NUXExpPlatform::MakeRoundingTowardMinusInfinity(); }
#endif
  NUXExpGuardedState(const NUXExpGuardedState&) = delete;
  NUXExpGuardedState& operator=(const NUXExpGuardedState&) = delete;

 private:
#if defined(NUXEXP_INTERNAL_ONE_WORD_MODE_AND_FLUSH)
  const NUXExpPlatform::DownwardWithSubnormalsKept _State;
#else
#if defined(__i386__)
  // On 32-bit x86 a guard gives both units back MXCSR's mode (the library
  // keeps them in step), which would leave a caller's x87 unit, set apart
  // from MXCSR, at the wrong mode: its own field is kept here, and written
  // back last.
  const X87FieldKept _X87FieldKept;
#endif
  // In this order: the guard gives the mode back first, then the flush bits
  // return. The mode-free back end's error-free transformations need the
  // hardware at round-to-nearest, whatever the caller made it; its mode
  // returns with the flush bits.
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
  const NUXExpPlatform::SubnormalsKept _SubnormalsKept{
      NUXExpPlatform::HardwareRounding::kToNearest};
#else
  const NUXExpPlatform::SubnormalsKept _SubnormalsKept;
#endif
  const NUXExpRounding _Guard;
#endif
};

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_GUARDED_INTERVAL_H_
