// Speed of the library against its peers, in one binary and one run:
// plain double, CGAL's Interval_nt<false> (inlined, guard held; and widened
// to nearest, in CgalWidenedBenchmarks.cpp), and Boost.Interval in its
// default configuration, all on the same predicate templates; and the
// static filter of Shewchuk's predicates in plain double (StaticFilters.h),
// the filter's peer.
// The library's own benchmarks run on both of its forms (ModeBenchmarks.h,
// here against the shared library and in NUXExpHeaderOnlyBenchmarks.cpp
// compiled inline). Peers are compiled in only where their headers were
// found.
#define NUXEXP_BENCH_MODE "NUXExp"
#include "ModeBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cfenv>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchmarkData.h"
#include "GuardPlacements.h"
#include "NUXExpInternal/NUXExpControlWord.h"
#include "StaticFilters.h"

#if NUXEXP_BENCH_HAVE_CGAL
#include <CGAL/Interval_nt.h>

#include "CgalBenchmarks.h"
#endif
#if NUXEXP_BENCH_HAVE_BOOST
#include <boost/numeric/interval.hpp>
#endif

// Each peer's own tight square, under the name that the predicates call, so
// that its squared lengths are as good as it offers (CGAL's is in
// CgalBenchmarks.h).
#if NUXEXP_BENCH_HAVE_BOOST
namespace boost::numeric {
template <typename T, typename Policies>
interval<T, Policies> Square(const interval<T, Policies>& x) {
  return square(x);
}
}  // namespace boost::numeric
#endif

namespace {

// ---- The predicates on the peers and on plain double ----------------------

int SignOfDouble(const double& value) { return (value > 0) - (value < 0); }

#if NUXEXP_BENCH_HAVE_CGAL
// CGAL's protector made and destroyed, with no arithmetic: its switch.
int CgalProtectorAlone(const double*) {
  CgalInterval::Protector protector;
  benchmark::ClobberMemory();
  return 0;
}
#endif

#if NUXEXP_BENCH_HAVE_BOOST
using BoostDefault = boost::numeric::interval<double>;

int SignOfBoost(const BoostDefault& value) {
  if (boost::numeric::lower(value) > 0) return 1;
  if (boost::numeric::upper(value) < 0) return -1;
  return boost::numeric::lower(value) == 0 && boost::numeric::upper(value) == 0 ? 0 : 2;
}
#endif

// A static filter on the random point sets, as "BM_<predicate>_StaticFilter",
// and on the filter's other inputs: its degeneracies and the translated
// boxes.
template <int (*Filter)(const double*), PointSets Degeneracies>
void RegisterStaticFilter(const char* predicate) {
  RegisterOn<NoGuard, int, SignOfFilter, Filter, RandomPoints>(
      std::string("BM_") + predicate + "_StaticFilter", "", kNoExtras);
  RegisterInputs<NoGuard, int, SignOfFilter, Filter, Degeneracies>(predicate, "StaticFilter",
                                                                   kTranslatedBoxes);
}

const bool kPeersRegistered = [] {
  RegisterPredicates<NoGuard, double, SignOfDouble>("Double", kTranslatedBoxes);
  RegisterStaticFilter<StaticOrient2d, CollinearPoints>("Orient2d");
  RegisterStaticFilter<StaticInCircle, CocircularPoints>("InCircle");
  RegisterStaticFilter<StaticOrient3d, CoplanarPoints>("Orient3d");
  RegisterStaticFilter<StaticInSphere, CosphericalPoints>("InSphere");
#if NUXEXP_BENCH_HAVE_CGAL
  RegisterCgal("CGAL", kTranslatedBoxes);
  RegisterGuardPlacements<CgalInterval::Protector, CgalInterval, SignOfCgal, CgalProtectorAlone>(
      "CGAL");
#endif
#if NUXEXP_BENCH_HAVE_BOOST
  // Boost's default policies save and restore the mode in every operation.
  RegisterPredicates<NoGuard, BoostDefault, SignOfBoost>("BoostDefault", kNoExtras);
#endif
  return true;
}();

// ---- Reading the mode -----------------------------------------------------

// Ways to learn how doubles round: ask the arithmetic (one subtraction for
// "down?", what the operators do; two additions for the whole field, what
// the guard does), or read the control register.
void BM_ReadMode_OneSubtraction(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NUXExpPlatform::RoundsTowardMinusInfinity());
}
BENCHMARK(BM_ReadMode_OneSubtraction);

void BM_ReadMode_TwoAdditions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NUXExpPlatform::RoundingFieldByArithmetic());
}
BENCHMARK(BM_ReadMode_TwoAdditions);

#if defined(__x86_64__)
void BM_ReadMode_Stmxcsr(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize((_mm_getcsr() >> 13) & 3);
}
BENCHMARK(BM_ReadMode_Stmxcsr);
#endif

void BM_ReadMode_Fegetround(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::fegetround());
}
BENCHMARK(BM_ReadMode_Fegetround);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
