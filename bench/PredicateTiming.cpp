// The four predicates as formulas, ns each, where Google Benchmark does not
// run (WebAssembly under Node): in plain double, filtered by this library's
// intervals (one guard around each timed loop), by this library's filter
// NUXExpFilter::Sign (no guard: it needs none) and, where CGAL's headers
// were found, filtered by CGAL's intervals widened to nearest
// (CGAL_ALWAYS_ROUND_TO_NEAREST: each bound rounded to nearest, then moved
// out by one step), CGAL's one configuration that needs no rounding mode. A
// loop over the benchmarks' random point sets and over each predicate's
// exact degeneracies (BenchmarkPoints.h), where Sign takes its second pass
// every time, timed with std::chrono; every number type and predicate once
// per round, 15 rounds, the median of each. Plain double is only the
// reference speed: its signs are not certified.
//   node ... nuxexp_predicate_timing.wasm
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "BenchmarkPoints.h"
#include "Determinants.h"
#include "NUXExpFilter.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

// CGAL's headers open a file with std::ifstream, which libc++ for WASI
// leaves out from version 19 on (no file system): CGAL is left out there.
#if NUXEXP_BENCH_HAVE_CGAL && defined(_LIBCPP_HAS_NO_FILESYSTEM)
#undef NUXEXP_BENCH_HAVE_CGAL
#define NUXEXP_BENCH_HAVE_CGAL 0
#endif

#if NUXEXP_BENCH_HAVE_CGAL
#define CGAL_ALWAYS_ROUND_TO_NEAREST
#include <CGAL/Interval_nt.h>

namespace CGAL {
inline Interval_nt<false> Square(const Interval_nt<false>& x) { return square(x); }
}  // namespace CGAL
#endif

namespace {

using nuxexp_examples::Point3At;
using PointSetsOf = const std::vector<PointSet>& (*)();
using nuxexp_examples::PointAt;

int SignOf(double value) { return (value > 0) - (value < 0); }
int SignOf(const NUXExpInterval& value) { return static_cast<int>(value.Sign()); }
#if NUXEXP_BENCH_HAVE_CGAL
int SignOf(const CGAL::Interval_nt<false>& value) {
  if (value.inf() > 0) return 1;
  if (value.sup() < 0) return -1;
  return value.inf() == 0 && value.sup() == 0 ? 0 : 2;
}
#endif

// The sign of a formula by the filter, on the first coordinates of a set.
template <const auto& kFormula, int... kIndex>
int FilterSign(const double* c, std::integer_sequence<int, kIndex...>) {
  return NUXExpFilter::Sign(kFormula, c[kIndex]...);
}

// The predicates, each with the sign of its determinant in any number type,
// by the filter, and its exact degeneracies.
struct Orient2d {
  static constexpr const char* kName = "orient2d";
  static constexpr auto& kFormula = nuxexp_examples::kOrient2d;
  static constexpr int kCoordinates = 6;
  static constexpr PointSetsOf kDegeneracies = CollinearPoints;
  template <typename Number>
  static int Sign(const double* c) {
    return SignOf(
        nuxexp_examples::Orient2dDeterminant<Number>(PointAt(c), PointAt(c + 2), PointAt(c + 4)));
  }
};

struct InCircle {
  static constexpr const char* kName = "incircle";
  static constexpr auto& kFormula = nuxexp_examples::kInCircle;
  static constexpr int kCoordinates = 8;
  static constexpr PointSetsOf kDegeneracies = CocircularPoints;
  template <typename Number>
  static int Sign(const double* c) {
    return SignOf(nuxexp_examples::InCircleDeterminant<Number>(PointAt(c), PointAt(c + 2),
                                                               PointAt(c + 4), PointAt(c + 6)));
  }
};

struct Orient3d {
  static constexpr const char* kName = "orient3d";
  static constexpr auto& kFormula = nuxexp_examples::kOrient3d;
  static constexpr int kCoordinates = 12;
  static constexpr PointSetsOf kDegeneracies = CoplanarPoints;
  template <typename Number>
  static int Sign(const double* c) {
    return SignOf(nuxexp_examples::Orient3dDeterminant<Number>(Point3At(c), Point3At(c + 3),
                                                               Point3At(c + 6), Point3At(c + 9)));
  }
};

struct InSphere {
  static constexpr const char* kName = "insphere";
  static constexpr auto& kFormula = nuxexp_examples::kInSphere;
  static constexpr int kCoordinates = 15;
  static constexpr PointSetsOf kDegeneracies = CosphericalPoints;
  template <typename Number>
  static int Sign(const double* c) {
    return SignOf(nuxexp_examples::InSphereDeterminant<Number>(
        Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9), Point3At(c + 12)));
  }
};

using Evaluate = int (*)(const double*);

// The forms, in the order of Row::forms.
enum Form { kPlain, kLibrary, kCgal, kFilter, kForms };

// One predicate on one kind of input in every number type: plain double,
// this library, CGAL (none where its headers were not found), the filter.
struct Row {
  const char* predicate;
  const char* inputs;
  PointSetsOf sets;
  Evaluate forms[kForms];
};

template <typename Predicate>
int FilterSignOf(const double* c) {
  return FilterSign<Predicate::kFormula>(
      c, std::make_integer_sequence<int, Predicate::kCoordinates>());
}

template <typename Predicate>
Row RowOf(bool degenerate) {
#if NUXEXP_BENCH_HAVE_CGAL
  const Evaluate cgal = Predicate::template Sign<CGAL::Interval_nt<false>>;
#else
  const Evaluate cgal = nullptr;
#endif
  return {Predicate::kName,
          degenerate ? "degenerate" : "random",
          degenerate ? Predicate::kDegeneracies : RandomPoints,
          {Predicate::template Sign<double>, Predicate::template Sign<NUXExpInterval>, cgal,
           FilterSignOf<Predicate>}};
}

// ns per evaluation over one pass of every point set, ten times.
double OneRound(Evaluate evaluate, PointSetsOf points, long& sink) {
  const std::vector<PointSet>& sets = points();
  constexpr int kRepeats = 10;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRepeats; ++r) {
    for (const PointSet& set : sets) sink += evaluate(set.c);
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return seconds.count() * 1e9 / (kRepeats * static_cast<double>(sets.size()));
}

double Median(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  const Row rows[] = {RowOf<Orient2d>(false), RowOf<Orient2d>(true),  RowOf<InCircle>(false),
                      RowOf<InCircle>(true),  RowOf<Orient3d>(false), RowOf<Orient3d>(true),
                      RowOf<InSphere>(false), RowOf<InSphere>(true)};
  constexpr int kRows = sizeof rows / sizeof rows[0], kRounds = 15;
  std::vector<double> runs[kRows][kForms];
  long sink = 0;
#if NUXEXP_BENCH_HAVE_CGAL
  CGAL::Interval_nt<false>::Protector protector;
#endif
  for (int round = 0; round < kRounds; ++round) {
    for (int row = 0; row < kRows; ++row) {
      for (int form = 0; form < kForms; ++form) {
        const Evaluate evaluate = rows[row].forms[form];
        if (evaluate == nullptr) continue;
        if (form == kLibrary) {
          // The library's intervals under one guard for the loop; the
          // filter, as its callers, under none.
          NUXExpRounding guard;
          runs[row][form].push_back(OneRound(evaluate, rows[row].sets, sink));
        } else {
          runs[row][form].push_back(OneRound(evaluate, rows[row].sets, sink));
        }
      }
    }
  }
  if (sink == 42) std::printf(" ");
  std::printf("ns per evaluation, %s form, medians of %d interleaved rounds\n\n",
#if defined(NUXEXP_HEADER_ONLY)
              "header-only",
#else
              "compiled",
#endif
              kRounds);
  std::printf(
      "| predicate | inputs | plain double | this library | CGAL widened | Sign | this library "
      "/ CGAL widened | Sign / CGAL widened | Sign / plain double | Sign / this library "
      "|\n|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (int row = 0; row < kRows; ++row) {
    const double plain = Median(runs[row][kPlain]), library = Median(runs[row][kLibrary]);
    const double filter = Median(runs[row][kFilter]);
    std::printf("| %s | %s | %.2f | %.2f |", rows[row].predicate, rows[row].inputs, plain, library);
    if (runs[row][kCgal].empty()) {
      std::printf("  | %.2f |  |  |", filter);
    } else {
      const double cgal = Median(runs[row][kCgal]);
      std::printf(" %.2f | %.2f | %.2fx | %.2fx |", cgal, filter, library / cgal, filter / cgal);
    }
    std::printf(" %.2fx | %.2fx |\n", filter / plain, filter / library);
  }
  return 0;
}
