// The benchmarks' workloads, the same in every translation unit and every
// run: random points, and interval operands of a chosen sign class. Internal
// linkage, so that the compiled and the header-only benchmarks each have
// their own copy.
#ifndef NUXEXP_BENCH_BENCHMARK_DATA_H_
#define NUXEXP_BENCH_BENCHMARK_DATA_H_

#include <cstddef>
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
