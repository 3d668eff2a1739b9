#include "FilteredPredicates.h"

#include <gmpxx.h>

#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

namespace nuxexp_examples {
namespace {

int SignOf(const mpq_class& value) { return sgn(value); }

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
    if (Certified(Orient2dIntervalSign(a, b, c), sign)) return {sign, Stage::kFilter};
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
    if (Certified(InCircleIntervalSign(a, b, c, d), sign)) return {sign, Stage::kFilter};
  }
  return {InCircleExact(a, b, c, d), Stage::kExact};
}

PredicateResult Evaluate(const Query& query) {
  const double* c = query.coordinates;
  if (query.kind == QueryKind::kOrient) return Orient2d({c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]});
  return InCircle({c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]});
}

int EvaluateExactly(const Query& query) {
  const double* c = query.coordinates;
  if (query.kind == QueryKind::kOrient) {
    return Orient2dExact({c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]});
  }
  return InCircleExact({c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]});
}

}  // namespace nuxexp_examples
