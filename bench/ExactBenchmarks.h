// The exact stage, NUXExpExact::Sign, on the header-only form. On the four
// predicates' near degeneracies (BenchmarkPoints.h), as
// "BM_<predicate>_<name>_NearDegenerate", beside what users run instead:
// the filter alone ("FilterNUXExpHeaderOnly", which leaves most of the
// rounded half undecided), the filter with GMP's rationals behind it
// ("FilterGmp", where GMP is found) and CGAL's kernel of filtered predicates
// ("CGALEpick", where CGAL's headers are). And on the random point sets as
// "BM_<predicate>_Exact", beside BM_<predicate>_FilterNUXExpHeaderOnly:
// what the stage behind the filter costs where the filter decides every
// evaluation. Included by NUXExpHeaderOnlyBenchmarks.cpp after
// ModeBenchmarks.h, whose filter it runs.
#ifndef NUXEXP_BENCH_EXACT_BENCHMARKS_H_
#define NUXEXP_BENCH_EXACT_BENCHMARKS_H_

#include <string>

#include "BenchmarkData.h"
#include "ModeBenchmarks.h"
#include "NUXExpExact.h"

#if NUXEXP_BENCH_HAVE_GMP
#include <gmpxx.h>
#endif
#if NUXEXP_BENCH_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

#if NUXEXP_BENCH_HAVE_GMP
// The filter, and where it cannot decide the same determinant on mpq_class,
// called as a function of its own as a user's exact fallback is: the
// decision that NUXExpExact::Sign makes without GMP.
template <const auto& kFormula, int kCount, mpq_class (*Rational)(const double*)>
int FilteredWithGmp(const double* c) {
  const int sign = Filtered<kFormula, kCount>(c);
  if (__builtin_expect(sign != NUXExpUndetermined, 1)) return sign;
  return sgn(Rational(c));
}
#endif

#if NUXEXP_BENCH_HAVE_CGAL
// CGAL's predicates on points of its kernel built from the same
// coordinates: its static filter, its interval filter, and its exact number
// types where both fail.
using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;

int CgalOrient2d(const double* c) {
  using P = Epick::Point_2;
  return CGAL::orientation(P(c[0], c[1]), P(c[2], c[3]), P(c[4], c[5]));
}

int CgalInCircle(const double* c) {
  using P = Epick::Point_2;
  return CGAL::side_of_oriented_circle(P(c[0], c[1]), P(c[2], c[3]), P(c[4], c[5]), P(c[6], c[7]));
}

int CgalOrient3d(const double* c) {
  using P = Epick::Point_3;
  return CGAL::orientation(P(c[0], c[1], c[2]), P(c[3], c[4], c[5]), P(c[6], c[7], c[8]),
                           P(c[9], c[10], c[11]));
}

int CgalInSphere(const double* c) {
  using P = Epick::Point_3;
  return CGAL::side_of_oriented_sphere(P(c[0], c[1], c[2]), P(c[3], c[4], c[5]),
                                       P(c[6], c[7], c[8]), P(c[9], c[10], c[11]),
                                       P(c[12], c[13], c[14]));
}
#endif

// One way to the sign on the near degeneracies of a predicate.
template <int (*Sign)(const double*), PointSets NearDegeneracies>
void RegisterNearDegenerate(const char* predicate, const std::string& name) {
  RegisterOn<NoGuard, int, SignOfFilter, Sign, NearDegeneracies>(
      std::string("BM_") + predicate + "_" + name, "_NearDegenerate", kNoExtras);
}

// NUXExpExact::Sign on the random point sets and on the near degeneracies,
// and the filter alone on the latter.
template <const auto& kFormula, int kCount, PointSets NearDegeneracies>
void RegisterExact(const char* predicate) {
  constexpr int (*kExact)(const double*) = Filtered<kFormula, kCount, false, NUXExpExact>;
  RegisterOn<NoGuard, int, SignOfFilter, kExact, RandomPoints>(
      std::string("BM_") + predicate + "_Exact", "", kNoExtras);
  RegisterNearDegenerate<kExact, NearDegeneracies>(predicate, "Exact");
  RegisterNearDegenerate<Filtered<kFormula, kCount>, NearDegeneracies>(predicate, Named("Filter"));
}

const bool kExactRegistered = [] {
  using namespace nuxexp_examples;
  RegisterExact<kOrient2d, 6, NearCollinearPoints>("Orient2d");
  RegisterExact<kInCircle, 8, NearCocircularPoints>("InCircle");
  RegisterExact<kOrient3d, 12, NearCoplanarPoints>("Orient3d");
  RegisterExact<kInSphere, 15, NearCosphericalPoints>("InSphere");
#if NUXEXP_BENCH_HAVE_GMP
  RegisterNearDegenerate<FilteredWithGmp<kOrient2d, 6, Orient2d<mpq_class, true>>,
                         NearCollinearPoints>("Orient2d", "FilterGmp");
  RegisterNearDegenerate<FilteredWithGmp<kInCircle, 8, InCircle<mpq_class, true>>,
                         NearCocircularPoints>("InCircle", "FilterGmp");
  RegisterNearDegenerate<FilteredWithGmp<kOrient3d, 12, Orient3d<mpq_class, true>>,
                         NearCoplanarPoints>("Orient3d", "FilterGmp");
  RegisterNearDegenerate<FilteredWithGmp<kInSphere, 15, InSphere<mpq_class, true>>,
                         NearCosphericalPoints>("InSphere", "FilterGmp");
#endif
#if NUXEXP_BENCH_HAVE_CGAL
  RegisterNearDegenerate<CgalOrient2d, NearCollinearPoints>("Orient2d", "CGALEpick");
  RegisterNearDegenerate<CgalInCircle, NearCocircularPoints>("InCircle", "CGALEpick");
  RegisterNearDegenerate<CgalOrient3d, NearCoplanarPoints>("Orient3d", "CGALEpick");
  RegisterNearDegenerate<CgalInSphere, NearCosphericalPoints>("InSphere", "CGALEpick");
#endif
  return true;
}();

}  // namespace

#endif  // NUXEXP_BENCH_EXACT_BENCHMARKS_H_
