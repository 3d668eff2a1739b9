// Four geometric predicates, each one call of NUXExpExact::Sign: the
// library's filter, then its exact stage; GMP's rationals only beyond that
// stage's range, and as the oracle that checks every answer. Each
// answers 1, -1 or 0 by the sign of its determinant (see Determinants.h for
// the determinants and what their signs mean).
//
//   const PredicateResult r = Orient2d({0, 0}, {1, 0}, {0, 1});
//   // r.sign == 1 (counterclockwise), r.stage == Stage::kFilter
#ifndef NUXEXP_EXAMPLES_FILTERED_PREDICATES_H_
#define NUXEXP_EXAMPLES_FILTERED_PREDICATES_H_

#include "IntervalFilters.h"
#include "QueryParser.h"

namespace nuxexp_examples {

// Which decided: the filter, the library's exact stage, or GMP's rationals
// (beyond the exact stage's range).
enum class Stage { kFilter, kExact, kRational };

struct PredicateResult {
  int sign;     // -1, 0 or 1
  Stage stage;  // which stage decided it
};

// Filtered, then exact where the filter cannot certify. Coordinates must be
// finite.
PredicateResult Orient2d(Point a, Point b, Point c);
PredicateResult InCircle(Point a, Point b, Point c, Point d);
PredicateResult Orient3d(Point3 a, Point3 b, Point3 c, Point3 d);
PredicateResult InSphere(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e);

// GMP's exact arithmetic alone (the oracle), and plain double arithmetic
// alone.
int Orient2dExact(Point a, Point b, Point c);
int Orient3dExact(Point3 a, Point3 b, Point3 c, Point3 d);
int Orient2dInDouble(Point a, Point b, Point c);

// A parsed query by each of the three ways of computing it: the filtered
// predicate, exact arithmetic alone, and plain double arithmetic (rounded
// to nearest, often wrong near degeneracy: what the filter guards against).
PredicateResult Evaluate(const Query& query);
int EvaluateExactly(const Query& query);
int EvaluateInDouble(const Query& query);

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_FILTERED_PREDICATES_H_
