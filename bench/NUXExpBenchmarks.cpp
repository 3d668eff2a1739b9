// Speed of the library against its peers, in one binary and one run:
// plain double, CGAL's Interval_nt<false> (inlined, guard held), and
// Boost.Interval in its default and its fastest documented configuration.
// The library's own benchmarks run on both of its forms (ModeBenchmarks.h,
// here against the shared library and in NUXExpHeaderOnlyBenchmarks.cpp
// compiled inline). Peers are compiled in only where their headers were
// found.
#define NUXEXP_BENCH_MODE "NUXExp"
#include "ModeBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cfenv>
#include <cstdint>
#include <vector>

#include "BenchmarkData.h"
#include "NUXExpInternal/NUXExpControlWord.h"

#if NUXEXP_BENCH_HAVE_CGAL
#include <CGAL/Interval_nt.h>
#endif
#if NUXEXP_BENCH_HAVE_BOOST
#include <boost/numeric/interval.hpp>
#endif

namespace {

// ---- Orientation: sign of (b - a) x (c - a), the typical filter --------

template <typename Interval>
int SignOf(const Interval& det) {
  if (det.inf() > 0) return 1;
  if (det.sup() < 0) return -1;
  return det.inf() == 0 && det.sup() == 0 ? 0 : 2;
}

void BM_Orient2d_Double(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  for (auto _ : state) {
    const double* c = points[i++ % kSets].c;
    const double det = (c[2] - c[0]) * (c[5] - c[1]) - (c[3] - c[1]) * (c[4] - c[0]);
    benchmark::DoNotOptimize(det > 0);
  }
}
BENCHMARK(BM_Orient2d_Double);

template <typename Interval>
int Orient2dPeer(const double* c) {
  const Interval ax(c[0]), ay(c[1]);
  const Interval det =
      (Interval(c[2]) - ax) * (Interval(c[5]) - ay) - (Interval(c[3]) - ay) * (Interval(c[4]) - ax);
  return SignOf(det);
}

#if NUXEXP_BENCH_HAVE_CGAL
void BM_Orient2d_CGAL(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  CGAL::Interval_nt<false>::Protector protector;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orient2dPeer<CGAL::Interval_nt<false>>(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_Orient2d_CGAL);

void BM_Orient2d_CGAL_GuardPerEvaluation(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  for (auto _ : state) {
    CGAL::Interval_nt<false>::Protector protector;
    benchmark::DoNotOptimize(Orient2dPeer<CGAL::Interval_nt<false>>(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_Orient2d_CGAL_GuardPerEvaluation);
#endif

#if NUXEXP_BENCH_HAVE_BOOST
namespace bi = boost::numeric::interval_lib;
using BoostDefault = boost::numeric::interval<double>;
// The documented fast path: rounding set once outside, opposite trick.
using BoostFastRounding = bi::rounded_arith_opp<double>;
using BoostFast = boost::numeric::interval<
    double, bi::policies<bi::save_state_nothing<BoostFastRounding>, bi::checking_no_nan<double>>>;

template <typename Interval>
struct BoostView {
  Interval value;
  double inf() const { return boost::numeric::lower(value); }
  double sup() const { return boost::numeric::upper(value); }
};

template <typename Interval>
int Orient2dBoost(const double* c) {
  const Interval ax(c[0]), ay(c[1]);
  const Interval det =
      (Interval(c[2]) - ax) * (Interval(c[5]) - ay) - (Interval(c[3]) - ay) * (Interval(c[4]) - ax);
  return SignOf(BoostView<Interval>{det});
}

void BM_Orient2d_BoostDefault(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orient2dBoost<BoostDefault>(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_Orient2d_BoostDefault);

void BM_Orient2d_BoostFast(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  bi::save_state<BoostFastRounding> rounding;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orient2dBoost<BoostFast>(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_Orient2d_BoostFast);
#endif

// ---- In-circle ----------------------------------------------------------

template <typename Interval, typename View>
int InCirclePeer(const double* c) {
  const Interval dx(c[6]), dy(c[7]);
  const Interval adx = Interval(c[0]) - dx, ady = Interval(c[1]) - dy;
  const Interval bdx = Interval(c[2]) - dx, bdy = Interval(c[3]) - dy;
  const Interval cdx = Interval(c[4]) - dx, cdy = Interval(c[5]) - dy;
  const Interval al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
  const Interval det =
      adx * (bdy * cl - cdy * bl) - ady * (bdx * cl - cdx * bl) + al * (bdx * cdy - cdx * bdy);
  return SignOf(View{det});
}

#if NUXEXP_BENCH_HAVE_CGAL
struct CgalView {
  CGAL::Interval_nt<false> value;
  double inf() const { return value.inf(); }
  double sup() const { return value.sup(); }
};

void BM_InCircle_CGAL(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  CGAL::Interval_nt<false>::Protector protector;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        InCirclePeer<CGAL::Interval_nt<false>, CgalView>(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_InCircle_CGAL);
#endif

#if NUXEXP_BENCH_HAVE_BOOST
void BM_InCircle_BoostDefault(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        InCirclePeer<BoostDefault, BoostView<BoostDefault>>(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_InCircle_BoostDefault);
#endif

// ---- Single operators ---------------------------------------------------

#if NUXEXP_BENCH_HAVE_CGAL
// CGAL's operator on the operands of RunOperator, copied in the same way.
template <OperatorKind kind>
void CgalOperator(benchmark::State& state) {
  const std::vector<Bounds> xs = Operands(3, 1), ys = Operands(3, 2);
  CGAL::Interval_nt<false>::Protector protector;
  size_t i = 0;
  for (auto _ : state) {
    const Bounds& a = xs[i % kSets];
    const Bounds& b = ys[i % kSets];
    ++i;
    CGAL::Interval_nt<false> x(a.lower, a.upper);
    if (kind == kAdd) x += CGAL::Interval_nt<false>(b.lower, b.upper);
    if (kind == kMultiply) x *= CGAL::Interval_nt<false>(b.lower, b.upper);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(CgalOperator<kAdd>)->Name("Operator_CGAL/+= random signs");
BENCHMARK(CgalOperator<kMultiply>)->Name("Operator_CGAL/*= random signs");
#endif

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
