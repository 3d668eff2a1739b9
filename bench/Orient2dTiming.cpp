// Orient2d in plain double and filtered by intervals, ns each, where Google
// Benchmark does not run (WebAssembly under Node): a loop over the
// benchmarks' random point sets, timed with std::chrono, the median
// of 15 runs. Plain double is only the reference speed: its signs are not
// certified.
//   node ... nuxexp_orient2d_timing.wasm
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchmarkPoints.h"
#include "Determinants.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

namespace {

template <typename Evaluate>
double NanosecondsEach(Evaluate evaluate) {
  const std::vector<PointSet>& sets = RandomPoints();
  constexpr int kRepeats = 50;
  std::vector<double> runs;
  long sink = 0;
  for (int run = 0; run < 15; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRepeats; ++r) {
      for (const PointSet& set : sets) sink += evaluate(set.c);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    runs.push_back(seconds.count() * 1e9 / (kRepeats * static_cast<double>(sets.size())));
  }
  std::sort(runs.begin(), runs.end());
  if (sink == 42) std::printf(" ");
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  using nuxexp_examples::Orient2dDeterminant;
  using nuxexp_examples::PointAt;
  const double plain = NanosecondsEach([](const double* p) {
    const double d = Orient2dDeterminant<double>(PointAt(p), PointAt(p + 2), PointAt(p + 4));
    return (d > 0) - (d < 0);
  });
  NUXExpRounding guard;
  const double filtered = NanosecondsEach([](const double* p) {
    return static_cast<int>(
        Orient2dDeterminant<NUXExpInterval>(PointAt(p), PointAt(p + 2), PointAt(p + 4)).Sign());
  });
  std::printf("orient2d, %s: plain double %.2f ns, filtered %.2f ns (median of 15 runs)\n",
#if defined(NUXEXP_HEADER_ONLY)
              "header-only",
#else
              "compiled",
#endif
              plain, filtered);
  return 0;
}
