// The library's own benchmarks, compiled once per form: included by
// NUXExpBenchmarks.cpp against the shared library, by
// NUXExpHeaderOnlyBenchmarks.cpp with NUXEXP_HEADER_ONLY, and by
// NUXExpModeFreeBenchmarks.cpp on the mode-free back end. NUXEXP_BENCH_MODE
// names the form in every benchmark name ("NUXExp", "NUXExpHeaderOnly",
// "NUXExpModeFree", "NUXExpStatic"); the filter's, NUXExpFilter::Sign, are
// "Filter" and the form ("FilterNUXExp", ...).
#ifndef NUXEXP_BENCH_MODE_BENCHMARKS_H_
#define NUXEXP_BENCH_MODE_BENCHMARKS_H_

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "BenchmarkData.h"
#include "GuardPlacements.h"
#include "NUXExpFilter.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

namespace {

std::string Named(const char* before, const char* after = "") {
  return std::string(before) + NUXEXP_BENCH_MODE + after;
}

// ---- The predicates ------------------------------------------------------

int SignOfInterval(const NUXExpInterval& value) { return value.Sign(); }

// A guard per evaluation inside an outer one that already holds rounding
// down: the guard's own cost, without a real switch of the mode.
void Orient2dNestedGuardPerEvaluation(benchmark::State& state) {
  const auto& points = RandomPoints();
  size_t i = 0;
  NUXExpRounding outer;
  NUXExpRounding::SetMinusInfinityMode();
  for (auto _ : state) {
    NUXExpRounding guard;
    benchmark::DoNotOptimize(SignOfInterval(Orient2d<NUXExpInterval>(points[i++ % kSets].c)));
  }
}

// A guard per evaluation at every code placement: where a guard writes the
// hardware's registers, and where the instructions round, whose guard is a
// plain read and write of the thread's field. The error-free back end's is
// the same as the latter.
#if !defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
#define NUXEXP_BENCH_GUARD_PLACEMENTS 1
// One switch down and back, as the first operator and the guard's end make
// it in an evaluation.
int SwitchDownAndBack(const double*) {
  NUXExpRounding::SetMinusInfinityMode();
  NUXExpRounding::SetNearestMode();
  return 0;
}
#endif

const bool kPredicatesRegistered = [] {
  RegisterPredicates<NUXExpRounding, NUXExpInterval, SignOfInterval>(NUXEXP_BENCH_MODE,
                                                                     kGuardPerEvaluation);
  benchmark::RegisterBenchmark(Named("BM_Orient2d_", "_NestedGuardPerEvaluation").c_str(),
                               Orient2dNestedGuardPerEvaluation);
#if defined(NUXEXP_BENCH_GUARD_PLACEMENTS)
  RegisterGuardPlacements<NUXExpRounding, NUXExpInterval, SignOfInterval, SwitchDownAndBack>(
      NUXEXP_BENCH_MODE);
#endif
  return true;
}();

// ---- The filter: the four predicates through NUXExpFilter::Sign -----------
//
// The same formulas (examples/Determinants.h, as the generic callables that
// Sign takes), with no guard: Sign needs none. Inlined into the loop, out of
// line, on the exact degeneracies, where every evaluation takes the second
// pass, and on the translated boxes, far from the origin, where a first
// pass whose bound followed the coordinates' magnitudes rather than their
// differences' would fail.

// The sign of a formula by the filter, as a function of its coordinates; or
// by the exact stage behind it, with Stage NUXExpExact (ExactBenchmarks.h).
// The stage's class, in the form's namespace, names the form in the symbol,
// for count_instructions.sh: each form's copy is a function of its own.
template <typename Stage, const auto& kFormula, typename... Coordinates>
int FilterSign(Coordinates... coordinates) {
  return Stage::Sign(kFormula, coordinates...);
}

template <int>
using Coordinate = double;

template <typename Stage, const auto& kFormula, bool kOutOfLine, int... kIndex>
int FilterOfCoordinates(const double* c, std::integer_sequence<int, kIndex...>) {
  return Reach<FilterSign<Stage, kFormula, Coordinate<kIndex>...>, kOutOfLine>(c[kIndex]...);
}

// The filter (or Stage) on the first kCount coordinates of a point set.
template <const auto& kFormula, int kCount, bool kOutOfLine = false, typename Stage = NUXExpFilter>
int Filtered(const double* c) {
  return FilterOfCoordinates<Stage, kFormula, kOutOfLine>(
      c, std::make_integer_sequence<int, kCount>());
}

template <const auto& kFormula, int kCount, PointSets Degeneracies>
void RegisterFilter(const char* predicate) {
  const std::string name = Named("Filter");
  RegisterReaches<NoGuard, int, SignOfFilter, Filtered<kFormula, kCount>,
                  Filtered<kFormula, kCount, true>>(predicate, name);
  RegisterInputs<NoGuard, int, SignOfFilter, Filtered<kFormula, kCount>, Degeneracies>(
      predicate, name, kTranslatedBoxes);
}

const bool kFilterRegistered = [] {
  RegisterFilter<nuxexp_examples::kOrient2d, 6, CollinearPoints>("Orient2d");
  RegisterFilter<nuxexp_examples::kInCircle, 8, CocircularPoints>("InCircle");
  RegisterFilter<nuxexp_examples::kOrient3d, 12, CoplanarPoints>("Orient3d");
  RegisterFilter<nuxexp_examples::kInSphere, 15, CosphericalPoints>("InSphere");
  return true;
}();

// ---- Single operators, by sign class of the operands --------------------

std::vector<NUXExpInterval> Intervals(int signClass, std::uint64_t seed) {
  std::vector<NUXExpInterval> intervals;
  for (const Bounds& b : Operands(signClass, seed)) intervals.emplace_back(b.lower, b.upper);
  return intervals;
}

// x op= y over arrays of operands of one sign class each (see Operands). The
// operator is a template argument, as it is in the peers' benchmarks.
template <OperatorKind kind>
void RunOperator(benchmark::State& state, int xClass, int yClass) {
  const std::vector<NUXExpInterval> xs = Intervals(xClass, 1);
  const std::vector<NUXExpInterval> ys = Intervals(yClass, 2);
  NUXExpRounding guard;
  size_t i = 0;
  for (auto _ : state) {
    NUXExpInterval x = xs[i % kSets];
    const NUXExpInterval& y = ys[i % kSets];
    ++i;
    if (kind == kAdd) x += y;
    if (kind == kSubtract) x -= y;
    if (kind == kMultiply) x *= y;
    if (kind == kDivide) x /= y;
    benchmark::DoNotOptimize(x);
  }
}

const bool kOperatorsRegistered = [] {
  void (*const runners[])(benchmark::State&, int, int) = {
      RunOperator<kAdd>, RunOperator<kSubtract>, RunOperator<kMultiply>, RunOperator<kDivide>};
  for (const OperatorCase& c : kOperatorCases) {
    benchmark::RegisterBenchmark(Named("Operator_", "/").append(c.name).c_str(), runners[c.kind],
                                 c.xClass, c.yClass);
  }
  return true;
}();

// ---- Rounding control ---------------------------------------------------

void Guard(benchmark::State& state) {
  for (auto _ : state) {
    NUXExpRounding guard;
    benchmark::DoNotOptimize(&guard);
  }
}
BENCHMARK(Guard)->Name(Named("BM_Guard_"));

void SetMinusInfinityModeAlreadyInForce(benchmark::State& state) {
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
  for (auto _ : state) NUXExpRounding::SetMinusInfinityMode();
}
BENCHMARK(SetMinusInfinityModeAlreadyInForce)
    ->Name(Named("BM_SetMinusInfinityMode_AlreadyInForce_"));

void SetModesChanging(benchmark::State& state) {
  NUXExpRounding guard;
  for (auto _ : state) {
    NUXExpRounding::SetMinusInfinityMode();
    NUXExpRounding::SetNearestMode();
  }
}
BENCHMARK(SetModesChanging)->Name(Named("BM_SetModes_Changing_"));

void CheckRoundingForIntervalQuiet(benchmark::State& state) {
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
  for (auto _ : state) NUXExpRounding::CheckRoundingForInterval();
}
BENCHMARK(CheckRoundingForIntervalQuiet)->Name(Named("BM_CheckRoundingForInterval_Quiet_"));

}  // namespace

#endif  // NUXEXP_BENCH_MODE_BENCHMARKS_H_
