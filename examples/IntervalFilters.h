// The interval stage of the two predicates, alone: the sign of the
// determinant as the interval computation certifies it, or
// NUXExpUndetermined. The caller holds an NUXExpRounding guard around it
// (the operators leave rounding toward minus infinity in force). Header
// only, so that the demo and the benchmarks run the very same filter.
//
//   NUXExpRounding guard;
//   NUXExpSign_t s = Orient2dIntervalSign({0, 0}, {1, 0}, {0, 1});  // Positive
#ifndef NUXEXP_EXAMPLES_INTERVAL_FILTERS_H_
#define NUXEXP_EXAMPLES_INTERVAL_FILTERS_H_

#include "NUXExpInterval.h"

namespace nuxexp_examples {

struct Point {
  double x;
  double y;
};

// The filters use intervals inside and take only doubles, so a program
// that compiles them in both modes (the benchmarks do) would have two
// different bodies under one name. The library's namespace of the mode keeps
// them apart: in header-only mode these are
// nuxexp_examples::NUXExpHeaderOnly::Orient2dIntervalSign and so on.
NUXEXP_BEGIN_NAMESPACE

namespace detail {

// x - y as an interval that encloses the exact difference.
inline NUXExpInterval Difference(double x, double y) {
  NUXExpInterval difference(x);
  difference -= NUXExpInterval(y);
  return difference;
}

// a * d - b * c, enclosing the exact value of the intervals' contents.
inline NUXExpInterval Determinant2(NUXExpInterval a, const NUXExpInterval& b, NUXExpInterval c,
                                   const NUXExpInterval& d) {
  a *= d;
  c *= b;
  a -= c;
  return a;
}

// dx^2 + dy^2.
inline NUXExpInterval Lift(NUXExpInterval dx, NUXExpInterval dy) {
  dx *= dx;
  dy *= dy;
  dx += dy;
  return dx;
}

}  // namespace detail

// Sign of (b - a) x (c - a): positive when a, b, c turn counterclockwise.
inline NUXExpSign_t Orient2dIntervalSign(Point a, Point b, Point c) {
  // In place, each subtrahend made once: no temporaries to copy.
  const NUXExpInterval ax(a.x), ay(a.y);
  NUXExpInterval abx(b.x), aby(b.y), acx(c.x), acy(c.y);
  abx -= ax;
  aby -= ay;
  acx -= ax;
  acy -= ay;
  abx *= acy;
  aby *= acx;
  abx -= aby;
  return abx.Sign();
}

// Sign of the in-circle determinant: positive when d lies inside the circle
// through a, b, c given counterclockwise.
inline NUXExpSign_t InCircleIntervalSign(Point a, Point b, Point c, Point d) {
  using detail::Determinant2;
  using detail::Difference;
  const NUXExpInterval adx = Difference(a.x, d.x), ady = Difference(a.y, d.y);
  const NUXExpInterval bdx = Difference(b.x, d.x), bdy = Difference(b.y, d.y);
  const NUXExpInterval cdx = Difference(c.x, d.x), cdy = Difference(c.y, d.y);
  const NUXExpInterval aLift = detail::Lift(adx, ady);
  const NUXExpInterval bLift = detail::Lift(bdx, bdy);
  const NUXExpInterval cLift = detail::Lift(cdx, cdy);
  NUXExpInterval det = adx;
  det *= Determinant2(bdy, cdy, bLift, cLift);
  NUXExpInterval second = ady;
  second *= Determinant2(bdx, cdx, bLift, cLift);
  NUXExpInterval third = aLift;
  third *= Determinant2(bdx, bdy, cdx, cdy);
  det -= second;
  det += third;
  return det.Sign();
}

NUXEXP_END_NAMESPACE

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_INTERVAL_FILTERS_H_
