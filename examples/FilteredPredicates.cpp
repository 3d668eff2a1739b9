#include "FilteredPredicates.h"

#include <gmpxx.h>

#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

namespace nuxexp_examples {
namespace {

int SignOf(const mpq_class& value) { return sgn(value); }

// x - y as an interval that encloses the exact difference.
NUXExpInterval Difference(double x, double y) {
  NUXExpInterval difference(x);
  difference -= NUXExpInterval(y);
  return difference;
}

// a * d - b * c, enclosing the exact value of the intervals' contents.
NUXExpInterval Determinant2(NUXExpInterval a, const NUXExpInterval& b, NUXExpInterval c,
                            const NUXExpInterval& d) {
  a *= d;
  c *= b;
  a -= c;
  return a;
}

// The interval filter answers only when the interval lies wholly on one side
// of zero, or is exactly zero; otherwise the exact stage decides.
bool Certified(NUXExpSign_t sign, int& out) {
  switch (sign) {
    case NUXExpPositive:
      out = 1;
      return true;
    case NUXExpNegative:
      out = -1;
      return true;
    case NUXExpZero:
      out = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

int Orient2dExact(Point a, Point b, Point c) {
  const mpq_class abx = mpq_class(b.x) - mpq_class(a.x);
  const mpq_class aby = mpq_class(b.y) - mpq_class(a.y);
  const mpq_class acx = mpq_class(c.x) - mpq_class(a.x);
  const mpq_class acy = mpq_class(c.y) - mpq_class(a.y);
  return SignOf(abx * acy - aby * acx);
}

PredicateResult Orient2d(Point a, Point b, Point c) {
  int sign = 0;
  {
    // The guard gives the caller's mode back when the filter is done, also
    // on the early return.
    NUXExpRounding guard;
    const NUXExpInterval det = Determinant2(Difference(b.x, a.x), Difference(b.y, a.y),
                                            Difference(c.x, a.x), Difference(c.y, a.y));
    if (Certified(det.Sign(), sign)) return {sign, Stage::kFilter};
  }
  return {Orient2dExact(a, b, c), Stage::kExact};
}

int InCircleExact(Point a, Point b, Point c, Point d) {
  const mpq_class adx = mpq_class(a.x) - mpq_class(d.x), ady = mpq_class(a.y) - mpq_class(d.y);
  const mpq_class bdx = mpq_class(b.x) - mpq_class(d.x), bdy = mpq_class(b.y) - mpq_class(d.y);
  const mpq_class cdx = mpq_class(c.x) - mpq_class(d.x), cdy = mpq_class(c.y) - mpq_class(d.y);
  const mpq_class aLift = adx * adx + ady * ady;
  const mpq_class bLift = bdx * bdx + bdy * bdy;
  const mpq_class cLift = cdx * cdx + cdy * cdy;
  const mpq_class det = adx * (bdy * cLift - cdy * bLift) - ady * (bdx * cLift - cdx * bLift) +
                        aLift * (bdx * cdy - cdx * bdy);
  return SignOf(det);
}

PredicateResult InCircle(Point a, Point b, Point c, Point d) {
  int sign = 0;
  {
    NUXExpRounding guard;
    const NUXExpInterval adx = Difference(a.x, d.x), ady = Difference(a.y, d.y);
    const NUXExpInterval bdx = Difference(b.x, d.x), bdy = Difference(b.y, d.y);
    const NUXExpInterval cdx = Difference(c.x, d.x), cdy = Difference(c.y, d.y);
    auto lift = [](NUXExpInterval dx, NUXExpInterval dy) {
      dx *= dx;
      dy *= dy;
      dx += dy;
      return dx;
    };
    const NUXExpInterval aLift = lift(adx, ady), bLift = lift(bdx, bdy), cLift = lift(cdx, cdy);
    NUXExpInterval det = adx;
    det *= Determinant2(bdy, cdy, bLift, cLift);
    NUXExpInterval second = ady;
    second *= Determinant2(bdx, cdx, bLift, cLift);
    NUXExpInterval third = aLift;
    third *= Determinant2(bdx, bdy, cdx, cdy);
    det -= second;
    det += third;
    if (Certified(det.Sign(), sign)) return {sign, Stage::kFilter};
  }
  return {InCircleExact(a, b, c, d), Stage::kExact};
}

}  // namespace nuxexp_examples
