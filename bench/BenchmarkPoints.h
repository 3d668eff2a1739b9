// The random point sets that every timing of the predicates runs on, the
// same in every translation unit and every run; with no dependency, for
// the timing loop that runs where Google Benchmark does not. Internal
// linkage, so that each form's benchmarks have their own copy.
#ifndef NUXEXP_BENCH_BENCHMARK_POINTS_H_
#define NUXEXP_BENCH_BENCHMARK_POINTS_H_

#include <cstdint>
#include <vector>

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

// Up to five points of three coordinates: insphere's.
struct PointSet {
  double c[15];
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

}  // namespace

#endif  // NUXEXP_BENCH_BENCHMARK_POINTS_H_
