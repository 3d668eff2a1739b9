// CGAL's Interval_nt<false> on the suite's workloads: its own tight square
// under the name that the predicates call, its sign, its operators on the
// operands of RunOperator, and the registration of all of it under a name.
// Included after <CGAL/Interval_nt.h> by each translation unit that measures
// one configuration of CGAL; internal linkage, so that each has its own.
#ifndef NUXEXP_BENCH_CGAL_BENCHMARKS_H_
#define NUXEXP_BENCH_CGAL_BENCHMARKS_H_

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "BenchmarkData.h"

namespace CGAL {
inline Interval_nt<false> Square(const Interval_nt<false>& x) { return square(x); }
}  // namespace CGAL

namespace {

using CgalInterval = CGAL::Interval_nt<false>;

int SignOfCgal(const CgalInterval& value) {
  if (value.inf() > 0) return 1;
  if (value.sup() < 0) return -1;
  return value.inf() == 0 && value.sup() == 0 ? 0 : 2;
}

// CGAL's operator on the operands of RunOperator, copied in the same way.
template <OperatorKind kind>
void CgalOperator(benchmark::State& state) {
  const std::vector<Bounds> xs = Operands(3, 1), ys = Operands(3, 2);
  CgalInterval::Protector protector;
  size_t i = 0;
  for (auto _ : state) {
    const Bounds& a = xs[i % kSets];
    const Bounds& b = ys[i % kSets];
    ++i;
    CgalInterval x(a.lower, a.upper);
    if (kind == kAdd) x += CgalInterval(b.lower, b.upper);
    if (kind == kMultiply) x *= CgalInterval(b.lower, b.upper);
    benchmark::DoNotOptimize(x);
  }
}

// The predicates as "BM_<predicate>_<name>..." and the operators as
// "Operator_<name>/...", like the library's own. The predicates both with
// one protector around the loop, CGAL's best case, and with one per
// evaluation (Interval_nt<false>::Protector is Protect_FPU_rounding<true>),
// what each call of one of CGAL's filtered predicates constructs; and on
// what extras adds.
void RegisterCgal(const std::string& name, unsigned extras) {
  RegisterPredicates<CgalInterval::Protector, CgalInterval, SignOfCgal>(
      name, kGuardPerEvaluation | extras);
  benchmark::RegisterBenchmark(("Operator_" + name + "/+= random signs").c_str(),
                               CgalOperator<kAdd>);
  benchmark::RegisterBenchmark(("Operator_" + name + "/*= random signs").c_str(),
                               CgalOperator<kMultiply>);
}

}  // namespace

#endif  // NUXEXP_BENCH_CGAL_BENCHMARKS_H_
