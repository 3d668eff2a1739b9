// Speed of the library against its peers, in one binary and one run:
// plain double, CGAL's Interval_nt<false> (inlined, guard held), and
// Boost.Interval in its default and its fastest documented configuration.
// Peers are compiled in only where their headers were found.
#include <benchmark/benchmark.h>

#include <cfenv>
#include <cstdint>
#include <vector>

#include "IntervalFilters.h"
#include "NUXExpControlWord.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

#if NUXEXP_BENCH_HAVE_CGAL
#include <CGAL/Interval_nt.h>
#endif
#if NUXEXP_BENCH_HAVE_BOOST
#include <boost/numeric/interval.hpp>
#endif

namespace {

// splitmix64, seeded: the same data in every run.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  double Symmetric() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1p-52 - 1.0;
  }

 private:
  std::uint64_t state_;
};

constexpr int kSets = 4096;  // more than the branch predictor remembers

struct PointSet {
  double c[8];
};

const std::vector<PointSet>& RandomPoints() {
  static const std::vector<PointSet> points = [] {
    Random random(7);
    std::vector<PointSet> sets(kSets);
    for (PointSet& set : sets) {
      for (double& c : set.c) c = random.Symmetric();
    }
    return sets;
  }();
  return points;
}

// Interval operands of a given sign class: 0 nonnegative, 1 nonpositive,
// 2 straddling, 3 random mix of the three.
std::vector<NUXExpInterval> Operands(int signClass, std::uint64_t seed) {
  Random random(seed);
  std::vector<NUXExpInterval> operands;
  for (int i = 0; i < kSets; ++i) {
    int kind = signClass;
    if (kind == 3) kind = static_cast<int>((random.Symmetric() + 1.0) * 1.5) % 3;
    const double a = random.Symmetric(), b = random.Symmetric();
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    const double magLo = lo < 0 ? -lo : lo, magHi = hi < 0 ? -hi : hi;
    const double small = magLo < magHi ? magLo : magHi, large = magLo < magHi ? magHi : magLo;
    if (kind == 0) operands.emplace_back(small + 0.001, large + 0.002);
    if (kind == 1) operands.emplace_back(-large - 0.002, -small - 0.001);
    if (kind == 2) operands.emplace_back(-small - 0.001, large + 0.001);
  }
  return operands;
}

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

// The demo's own interval filter, so that what is measured is what it runs.
NUXExpSign_t Orient2dNUXExp(const double* c) {
  return nuxexp_examples::Orient2dIntervalSign({c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]});
}

void BM_Orient2d_NUXExp(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  NUXExpRounding guard;
  for (auto _ : state) benchmark::DoNotOptimize(Orient2dNUXExp(points[i++ % kSets].c));
}
BENCHMARK(BM_Orient2d_NUXExp);

void BM_Orient2d_NUXExp_GuardPerEvaluation(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  for (auto _ : state) {
    NUXExpRounding guard;
    benchmark::DoNotOptimize(Orient2dNUXExp(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_Orient2d_NUXExp_GuardPerEvaluation);

// A guard per evaluation inside an outer one that already holds rounding
// down: the guard's own cost, without a real switch of the mode.
void BM_Orient2d_NUXExp_NestedGuardPerEvaluation(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  NUXExpRounding outer;
  NUXExpRounding::SetMinusInfinityMode();
  for (auto _ : state) {
    NUXExpRounding guard;
    benchmark::DoNotOptimize(Orient2dNUXExp(points[i++ % kSets].c));
  }
}
BENCHMARK(BM_Orient2d_NUXExp_NestedGuardPerEvaluation);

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

NUXExpSign_t InCircleNUXExp(const double* c) {
  return nuxexp_examples::InCircleIntervalSign({c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]},
                                               {c[6], c[7]});
}

void BM_InCircle_NUXExp(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  NUXExpRounding guard;
  for (auto _ : state) benchmark::DoNotOptimize(InCircleNUXExp(points[i++ % kSets].c));
}
BENCHMARK(BM_InCircle_NUXExp);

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

// ---- Single operators, by sign class of the operands --------------------

enum OperatorKind { kAdd, kSubtract, kMultiply, kDivide };

// x op= y over arrays of operands of one sign class each (see Operands).
void RunOperator(benchmark::State& state, OperatorKind kind, int xClass, int yClass) {
  const std::vector<NUXExpInterval> xs = Operands(xClass, 1);
  const std::vector<NUXExpInterval> ys = Operands(yClass, 2);
  NUXExpRounding guard;
  size_t i = 0;
  for (auto _ : state) {
    NUXExpInterval x = xs[i % kSets];
    const NUXExpInterval& y = ys[i % kSets];
    ++i;
    switch (kind) {
      case kAdd:
        x += y;
        break;
      case kSubtract:
        x -= y;
        break;
      case kMultiply:
        x *= y;
        break;
      case kDivide:
        x /= y;
        break;
    }
    benchmark::DoNotOptimize(x);
  }
}

struct OperatorCase {
  const char* name;
  OperatorKind kind;
  int xClass, yClass;  // 0 nonnegative, 1 nonpositive, 2 straddling, 3 random
};

constexpr OperatorCase kOperatorCases[] = {
    {"Operator/+= random signs", kAdd, 3, 3},
    {"Operator/-= random signs", kSubtract, 3, 3},
    {"Operator/*= nonnegative", kMultiply, 0, 0},
    {"Operator/*= nonpositive", kMultiply, 1, 1},
    {"Operator/*= both straddling", kMultiply, 2, 2},
    {"Operator/*= random signs", kMultiply, 3, 3},
    {"Operator//= nonnegative", kDivide, 0, 0},
    {"Operator//= random dividend, nonnegative divisor", kDivide, 3, 0},
    {"Operator//= random dividend, nonpositive divisor", kDivide, 3, 1},
    {"Operator//= straddling divisor", kDivide, 3, 2},
};

#if NUXEXP_BENCH_HAVE_CGAL
void BM_Operator_CGAL_MultiplyRandomSigns(benchmark::State& state) {
  const std::vector<NUXExpInterval> xs = Operands(3, 1), ys = Operands(3, 2);
  CGAL::Interval_nt<false>::Protector protector;
  size_t i = 0;
  for (auto _ : state) {
    const NUXExpInterval& a = xs[i % kSets];
    const NUXExpInterval& b = ys[i % kSets];
    ++i;
    CGAL::Interval_nt<false> x(a.LowerBound(), a.UpperBound());
    x *= CGAL::Interval_nt<false>(b.LowerBound(), b.UpperBound());
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Operator_CGAL_MultiplyRandomSigns);
#endif

// ---- Rounding control ---------------------------------------------------

void BM_Guard(benchmark::State& state) {
  for (auto _ : state) {
    NUXExpRounding guard;
    benchmark::DoNotOptimize(&guard);
  }
}
BENCHMARK(BM_Guard);

void BM_SetMinusInfinityMode_AlreadyInForce(benchmark::State& state) {
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
  for (auto _ : state) NUXExpRounding::SetMinusInfinityMode();
}
BENCHMARK(BM_SetMinusInfinityMode_AlreadyInForce);

void BM_SetModes_Changing(benchmark::State& state) {
  NUXExpRounding guard;
  for (auto _ : state) {
    NUXExpRounding::SetMinusInfinityMode();
    NUXExpRounding::SetNearestMode();
  }
}
BENCHMARK(BM_SetModes_Changing);

void BM_CheckRoundingForInterval_Quiet(benchmark::State& state) {
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
  for (auto _ : state) NUXExpRounding::CheckRoundingForInterval();
}
BENCHMARK(BM_CheckRoundingForInterval_Quiet);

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
  for (const OperatorCase& c : kOperatorCases) {
    benchmark::RegisterBenchmark(c.name, RunOperator, c.kind, c.xClass, c.yClass);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
