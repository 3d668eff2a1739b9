// The interval stage of the four predicates, alone: the sign of the
// determinant as the interval computation certifies it, or
// NUXExpUndetermined. The caller holds an NUXExpRounding guard around it
// (the operators leave rounding toward minus infinity in force). Header
// only, so that the demo and the benchmarks run the very same filter.
//
//   NUXExpRounding guard;
//   NUXExpSign_t s = Orient2dIntervalSign({0, 0}, {1, 0}, {0, 1});  // Positive
#ifndef NUXEXP_EXAMPLES_INTERVAL_FILTERS_H_
#define NUXEXP_EXAMPLES_INTERVAL_FILTERS_H_

#include "Determinants.h"
#include "NUXExpInterval.h"
#include "NUXExpIntervalFunctions.h"

namespace nuxexp_examples {

// The filters use intervals inside and take only doubles, so a program
// that compiles them in both modes (the benchmarks do) would have two
// different bodies under one name. The library's namespace of the mode keeps
// them apart: in header-only mode these are
// nuxexp_examples::NUXExpHeaderOnly::Orient2dIntervalSign and so on.
NUXEXP_BEGIN_NAMESPACE

inline NUXExpSign_t Orient2dIntervalSign(Point a, Point b, Point c) {
  return Orient2dDeterminant<NUXExpInterval>(a, b, c).Sign();
}

inline NUXExpSign_t InCircleIntervalSign(Point a, Point b, Point c, Point d) {
  return InCircleDeterminant<NUXExpInterval>(a, b, c, d).Sign();
}

inline NUXExpSign_t Orient3dIntervalSign(Point3 a, Point3 b, Point3 c, Point3 d) {
  return Orient3dDeterminant<NUXExpInterval>(a, b, c, d).Sign();
}

inline NUXExpSign_t InSphereIntervalSign(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e) {
  return InSphereDeterminant<NUXExpInterval>(a, b, c, d, e).Sign();
}

NUXEXP_END_NAMESPACE

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_INTERVAL_FILTERS_H_
