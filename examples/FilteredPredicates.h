// Two geometric predicates filtered through interval arithmetic, with an
// exact fallback on GMP rationals when the interval cannot decide.
//
//   const PredicateResult r = Orient2d({0, 0}, {1, 0}, {0, 1});
//   // r.sign == 1 (counterclockwise), r.stage == Stage::kFilter
#ifndef NUXEXP_EXAMPLES_FILTERED_PREDICATES_H_
#define NUXEXP_EXAMPLES_FILTERED_PREDICATES_H_

#include "IntervalFilters.h"
#include "QueryParser.h"

namespace nuxexp_examples {

enum class Stage { kFilter, kExact };

struct PredicateResult {
  int sign;     // -1, 0 or 1
  Stage stage;  // which stage decided it
};

// 1 when a, b, c turn counterclockwise, -1 clockwise, 0 when collinear.
// Coordinates must be finite.
PredicateResult Orient2d(Point a, Point b, Point c);

// 1 when d lies inside the circle through a, b, c (given counterclockwise),
// -1 outside, 0 on it. Coordinates must be finite.
PredicateResult InCircle(Point a, Point b, Point c, Point d);

// The same predicates decided by exact arithmetic alone, for comparison.
int Orient2dExact(Point a, Point b, Point c);
int InCircleExact(Point a, Point b, Point c, Point d);

// A parsed query, by the filtered predicate or by exact arithmetic alone.
PredicateResult Evaluate(const Query& query);
int EvaluateExactly(const Query& query);

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_FILTERED_PREDICATES_H_
