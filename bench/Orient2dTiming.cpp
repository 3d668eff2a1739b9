// Orient2d in plain double and filtered by intervals, ns each, where Google
// Benchmark does not run (WebAssembly under Node): a loop over the same
// random point sets as the benchmarks, timed with std::chrono, the median
// of 15 runs. Plain double is only the reference speed: its signs are not
// certified.
//   node ... nuxexp_orient2d_timing.wasm
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Determinants.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

namespace {

// splitmix64, as the benchmarks' points.
double Symmetric(unsigned long long& state) {
  unsigned long long z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1p-52 - 1.0;
}

template <typename Evaluate>
double NanosecondsEach(const std::vector<double>& c, Evaluate evaluate) {
  constexpr int kRepeats = 50;
  std::vector<double> runs;
  long sink = 0;
  for (int run = 0; run < 15; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRepeats; ++r) {
      for (size_t i = 0; i + 6 <= c.size(); i += 6) sink += evaluate(&c[i]);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    runs.push_back(seconds.count() * 1e9 / (kRepeats * (c.size() / 6)));
  }
  std::sort(runs.begin(), runs.end());
  if (sink == 42) std::printf(" ");
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  using nuxexp_examples::Orient2dDeterminant;
  using nuxexp_examples::PointAt;
  unsigned long long state = 7;
  std::vector<double> c(6 * 4096);
  for (double& x : c) x = Symmetric(state);
  const double plain = NanosecondsEach(c, [](const double* p) {
    const double d = Orient2dDeterminant<double>(PointAt(p), PointAt(p + 2), PointAt(p + 4));
    return (d > 0) - (d < 0);
  });
  NUXExpRounding guard;
  const double filtered = NanosecondsEach(c, [](const double* p) {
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
