// The benchmarks' workloads, the same in every translation unit and every
// run: the random points and the exact degeneracies (BenchmarkPoints.h), interval operands of a
// chosen sign class, and the predicates on them. Internal linkage, so that the compiled and the
// header-only benchmarks each have their own copy.
#ifndef NUXEXP_BENCH_BENCHMARK_DATA_H_
#define NUXEXP_BENCH_BENCHMARK_DATA_H_

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BenchmarkPoints.h"
#include "Determinants.h"

namespace {

struct Bounds {
  double lower, upper;
};

// Interval operands of a given sign class: 0 nonnegative, 1 nonpositive,
// 2 straddling, 3 random mix of the three.
std::vector<Bounds> Operands(int signClass, std::uint64_t seed) {
  Random random(seed);
  std::vector<Bounds> operands;
  for (int i = 0; i < kSets; ++i) {
    int kind = signClass;
    if (kind == 3) kind = static_cast<int>((random.Symmetric() + 1.0) * 1.5) % 3;
    const double a = random.Symmetric(), b = random.Symmetric();
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    const double magLo = lo < 0 ? -lo : lo, magHi = hi < 0 ? -hi : hi;
    const double small = magLo < magHi ? magLo : magHi, large = magLo < magHi ? magHi : magLo;
    if (kind == 0) operands.push_back({small + 0.001, large + 0.002});
    if (kind == 1) operands.push_back({-large - 0.002, -small - 0.001});
    if (kind == 2) operands.push_back({-small - 0.001, large + 0.001});
  }
  return operands;
}

// ---- The four predicates, as users write them ---------------------------
//
// One template over the number type each, written as its formula with the
// binary operators and Square (examples/Determinants.h), and the same
// template for every number type measured.

using nuxexp_examples::Point;
using nuxexp_examples::Point3;
using nuxexp_examples::Point3At;
using nuxexp_examples::PointAt;

// Orient2d written with the compound operators and named temporaries, the
// form that needs no binary operator: the formula's temporaries must cost
// nothing over it.
template <typename Number>
Number Orient2dCompoundDeterminant(Point a, Point b, Point c) {
  const Number ax(a.x), ay(a.y);
  Number abx(b.x), aby(b.y), acx(c.x), acy(c.y);
  abx -= ax;
  aby -= ay;
  acx -= ax;
  acy -= ay;
  abx *= acy;
  aby *= acx;
  abx -= aby;
  return abx;
}

// The guard of the number types that need none.
struct NoGuard {};

// How the timing loop reaches a predicate. Inlined, it is compiled into the
// loop whole: RunPredicate is flattened, so that the predicate is inlined
// whatever the compiler's heuristics say of its size (clang flattens one
// level only); the rare paths of the mode-free back end stay out of line,
// as they are noinline. Out of line, it is a function of its own that
// takes its points by value, in registers, and returns its interval: the
// shape of a user's predicate that is called from many places, which no
// compiler inlines everywhere. Either way every inline operator is
// compiled into the predicate, so only the call differs.

template <auto Determinant, typename... Points>
__attribute__((noinline, flatten)) auto OutOfLine(Points... points) {
  return Determinant(points...);
}

template <auto Determinant, bool kOutOfLine, typename... Points>
inline __attribute__((always_inline)) auto Reach(Points... points) {
  if constexpr (kOutOfLine) {
    return OutOfLine<Determinant>(points...);
  } else {
    return Determinant(points...);
  }
}

template <typename Number, bool kOutOfLine = false>
Number Orient2d(const double* c) {
  return Reach<nuxexp_examples::Orient2dDeterminant<Number>, kOutOfLine>(PointAt(c), PointAt(c + 2),
                                                                         PointAt(c + 4));
}

template <typename Number, bool kOutOfLine = false>
Number Orient2dCompound(const double* c) {
  return Reach<Orient2dCompoundDeterminant<Number>, kOutOfLine>(PointAt(c), PointAt(c + 2),
                                                                PointAt(c + 4));
}

template <typename Number, bool kOutOfLine = false>
Number InCircle(const double* c) {
  return Reach<nuxexp_examples::InCircleDeterminant<Number>, kOutOfLine>(
      PointAt(c), PointAt(c + 2), PointAt(c + 4), PointAt(c + 6));
}

template <typename Number, bool kOutOfLine = false>
Number Orient3d(const double* c) {
  return Reach<nuxexp_examples::Orient3dDeterminant<Number>, kOutOfLine>(
      Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9));
}

template <typename Number, bool kOutOfLine = false>
Number InSphere(const double* c) {
  return Reach<nuxexp_examples::InSphereDeterminant<Number>, kOutOfLine>(
      Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9), Point3At(c + 12));
}

// The point sets of a run: the random ones, or a predicate's exact
// degeneracies (BenchmarkPoints.h).
using PointSets = const std::vector<PointSet>& (*)();

// One predicate over the point sets (the random ones unless told), its sign
// read by Sign (each number type's own), inside one Guard held around the
// loop.
template <typename Guard, typename Number, Number (*Predicate)(const double*),
          int (*Sign)(const Number&), PointSets Sets = RandomPoints>
__attribute__((flatten)) void RunPredicate(benchmark::State& state) {
  const auto& points = Sets();
  size_t i = 0;
  [[maybe_unused]] Guard guard;  // NoGuard is there only to be constructed
  for (auto _ : state) benchmark::DoNotOptimize(Sign(Predicate(points[i++ % kSets].c)));
}

// The same with a guard per evaluation.
template <typename Guard, typename Number, Number (*Predicate)(const double*),
          int (*Sign)(const Number&), PointSets Sets = RandomPoints>
__attribute__((flatten)) void RunPredicateGuardPerEvaluation(benchmark::State& state) {
  const auto& points = Sets();
  size_t i = 0;
  for (auto _ : state) {
    [[maybe_unused]] Guard guard;
    benchmark::DoNotOptimize(Sign(Predicate(points[i++ % kSets].c)));
  }
}

// The sign of a predicate that returns its sign itself: the filters'.
inline int SignOfFilter(const int& sign) { return sign; }

// What a number type is timed on beyond the random point sets (inlined and
// out of line) and its exact degeneracies, each inside one guard around the
// loop; or'ed.
enum Extras : unsigned {
  kNoExtras = 0,
  kGuardPerEvaluation = 1,  // a guard per evaluation as well, on every input
  kTranslatedBoxes = 2,     // the translated boxes (BenchmarkPoints.h) as well
};

// One predicate of a number type, registered under
// "BM_<predicate>_<name>" inlined and "BM_<predicate>_<name>_OutOfLine" as
// a function of its own.
template <typename Guard, typename Number, int (*Sign)(const Number&),
          Number (*Inlined)(const double*), Number (*Called)(const double*)>
void RegisterReaches(const char* predicate, const std::string& name) {
  const std::string base = std::string("BM_") + predicate + "_" + name;
  benchmark::RegisterBenchmark(base.c_str(), RunPredicate<Guard, Number, Inlined, Sign>);
  benchmark::RegisterBenchmark((base + "_OutOfLine").c_str(),
                               RunPredicate<Guard, Number, Called, Sign>);
}

// One predicate (inlined) on the point sets Sets, as "<base><inputs>"; with
// a guard per evaluation where asked, as "<base>_GuardPerEvaluation<inputs>".
template <typename Guard, typename Number, int (*Sign)(const Number&),
          Number (*Predicate)(const double*), PointSets Sets>
void RegisterOn(const std::string& base, const std::string& inputs, unsigned extras) {
  benchmark::RegisterBenchmark((base + inputs).c_str(),
                               RunPredicate<Guard, Number, Predicate, Sign, Sets>);
  if (extras & kGuardPerEvaluation) {
    benchmark::RegisterBenchmark(
        (base + "_GuardPerEvaluation" + inputs).c_str(),
        RunPredicateGuardPerEvaluation<Guard, Number, Predicate, Sign, Sets>);
  }
}

// A translated box in a benchmark's name, its exponents spelled out:
// "_At2p20_Side2m7" for [2^20, 2^20 + 2^-7).
inline std::string BoxInputs(const Box& box) {
  const std::string side = box.side == 0  ? "1"
                           : box.side > 0 ? "2p" + std::to_string(box.side)
                                          : "2m" + std::to_string(-box.side);
  return "_At2p" + std::to_string(box.corner) + "_Side" + side;
}

template <typename Guard, typename Number, int (*Sign)(const Number&),
          Number (*Predicate)(const double*), int... kBox>
void RegisterOnBoxes(const std::string& base, unsigned extras,
                     std::integer_sequence<int, kBox...>) {
  (RegisterOn<Guard, Number, Sign, Predicate, BoxPoints<kBox>>(base, BoxInputs(kBoxes[kBox]),
                                                               extras),
   ...);
}

// One of the four predicates (inlined) on its exact degeneracies, as
// "BM_<predicate>_<name>_Degenerate"; and as extras asks, with a guard per
// evaluation on the random point sets and on every other input, as
// "BM_<predicate>_<name>_GuardPerEvaluation[_<inputs>]", and on each
// translated box, as "BM_<predicate>_<name>_At2p<corner>_Side<side>".
template <typename Guard, typename Number, int (*Sign)(const Number&),
          Number (*Predicate)(const double*), PointSets Degeneracies>
void RegisterInputs(const char* predicate, const std::string& name, unsigned extras) {
  const std::string base = std::string("BM_") + predicate + "_" + name;
  if (extras & kGuardPerEvaluation) {
    benchmark::RegisterBenchmark((base + "_GuardPerEvaluation").c_str(),
                                 RunPredicateGuardPerEvaluation<Guard, Number, Predicate, Sign>);
  }
  RegisterOn<Guard, Number, Sign, Predicate, Degeneracies>(base, "_Degenerate", extras);
  if (extras & kTranslatedBoxes) {
    RegisterOnBoxes<Guard, Number, Sign, Predicate>(base, extras,
                                                    std::make_integer_sequence<int, kBoxCount>());
  }
}

// Every predicate of a number type, both ways; the four on their exact
// degeneracies; and the four on what extras asks for.
template <typename Guard, typename Number, int (*Sign)(const Number&)>
void RegisterPredicates(const std::string& name, unsigned extras) {
  RegisterReaches<Guard, Number, Sign, Orient2d<Number>, Orient2d<Number, true>>("Orient2d", name);
  RegisterReaches<Guard, Number, Sign, Orient2dCompound<Number>, Orient2dCompound<Number, true>>(
      "Orient2dCompound", name);
  RegisterReaches<Guard, Number, Sign, InCircle<Number>, InCircle<Number, true>>("InCircle", name);
  RegisterReaches<Guard, Number, Sign, Orient3d<Number>, Orient3d<Number, true>>("Orient3d", name);
  RegisterReaches<Guard, Number, Sign, InSphere<Number>, InSphere<Number, true>>("InSphere", name);
  RegisterInputs<Guard, Number, Sign, Orient2d<Number>, CollinearPoints>("Orient2d", name, extras);
  RegisterInputs<Guard, Number, Sign, InCircle<Number>, CocircularPoints>("InCircle", name, extras);
  RegisterInputs<Guard, Number, Sign, Orient3d<Number>, CoplanarPoints>("Orient3d", name, extras);
  RegisterInputs<Guard, Number, Sign, InSphere<Number>, CosphericalPoints>("InSphere", name,
                                                                           extras);
}

enum OperatorKind { kAdd, kSubtract, kMultiply, kDivide };

struct OperatorCase {
  const char* name;
  OperatorKind kind;
  int xClass, yClass;  // 0 nonnegative, 1 nonpositive, 2 straddling, 3 random
};

constexpr OperatorCase kOperatorCases[] = {
    {"+= random signs", kAdd, 3, 3},
    {"-= random signs", kSubtract, 3, 3},
    {"*= nonnegative", kMultiply, 0, 0},
    {"*= nonpositive", kMultiply, 1, 1},
    {"*= both straddling", kMultiply, 2, 2},
    {"*= random signs", kMultiply, 3, 3},
    {"/= nonnegative", kDivide, 0, 0},
    {"/= random dividend, nonnegative divisor", kDivide, 3, 0},
    {"/= random dividend, nonpositive divisor", kDivide, 3, 1},
    {"/= straddling divisor", kDivide, 3, 2},
};

}  // namespace

#endif  // NUXEXP_BENCH_BENCHMARK_DATA_H_
