// The point sets that every timing of the predicates runs on, the same in
// every translation unit and every run: random ones, about the origin and in
// boxes far from it; for each predicate exact degeneracies on integer
// grids, where its determinant is exactly zero and no filter can decide
// from a bound; and near degeneracies, half of them those and half rounded.
// With no dependency, for the timing loop that runs where Google Benchmark
// does not. Internal linkage, so that each form's benchmarks have their own
// copy.
#ifndef NUXEXP_BENCH_BENCHMARK_POINTS_H_
#define NUXEXP_BENCH_BENCHMARK_POINTS_H_

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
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

// In the box [-1, 1) on every axis.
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

// ---- Translated boxes -----------------------------------------------------
//
// The random point sets moved into a box whose corner sits far from the
// origin, [2^corner, 2^corner + 2^side) on every axis: the coordinates of a
// mesh or a scan placed in the world, large beside the differences that the
// predicates are made of. A filter whose bound follows the coordinates'
// magnitudes fails there where one that follows the differences' does not.
// Each box holds the same configurations as [-1, 1), scaled and moved (up to
// the rounding of each coordinate), so that only where they lie differs.
struct Box {
  int corner, side;  // exponents of two
};

constexpr Box kBoxes[] = {{5, 0}, {5, -7}, {10, 0}, {20, 0}, {20, -7}, {30, 0}};
constexpr int kBoxCount = static_cast<int>(sizeof kBoxes / sizeof kBoxes[0]);

template <int kBox>
const std::vector<PointSet>& BoxPoints() {
  static const std::vector<PointSet> points = [] {
    const double corner = std::ldexp(1.0, kBoxes[kBox].corner);
    const double halfSide = std::ldexp(0.5, kBoxes[kBox].side);
    std::vector<PointSet> sets = RandomPoints();
    for (PointSet& set : sets) {
      for (double& c : set.c) c = corner + halfSide * (c + 1.0);
    }
    return sets;
  }();
  return points;
}

// ---- Exact degeneracies ---------------------------------------------------
//
// Small integer coordinates, so that every coordinate, difference and
// product of two is exact in a double: orient2d on three collinear points,
// incircle on four cocircular ones, orient3d on four coplanar ones,
// insphere on five cospherical ones. The determinant is exactly zero for
// each set.

// An integer in [-bound, bound], as a double.
inline double IntegerIn(Random& random, int bound) {
  const int value = static_cast<int>((random.Symmetric() + 1.0) * 0.5 * (2 * bound + 1));
  return static_cast<double>((value > 2 * bound ? 2 * bound : value) - bound);
}

// One index in [0, count), different from each of `taken`.
inline int DistinctIndex(Random& random, int count, std::initializer_list<int> taken) {
  for (;;) {
    const int index = static_cast<int>((random.Symmetric() + 1.0) * 0.5 * count) % count;
    bool fresh = true;
    for (int t : taken) fresh = fresh && t != index;
    if (fresh) return index;
  }
}

// Three points a, a + j d, a + k d, with j and k distinct and nonzero.
inline const std::vector<PointSet>& CollinearPoints() {
  static const std::vector<PointSet> points = [] {
    Random random(11);
    std::vector<PointSet> sets(kSets, PointSet{});
    for (PointSet& set : sets) {
      const double ax = IntegerIn(random, 512), ay = IntegerIn(random, 512);
      double dx = 0, dy = 0;
      while (dx == 0 && dy == 0) dx = IntegerIn(random, 64), dy = IntegerIn(random, 64);
      const int j = DistinctIndex(random, 17, {8}) - 8;
      const int k = DistinctIndex(random, 17, {8, j + 8}) - 8;
      const double c[6] = {ax, ay, ax + j * dx, ay + j * dy, ax + k * dx, ay + k * dy};
      for (int i = 0; i < 6; ++i) set.c[i] = c[i];
    }
    return sets;
  }();
  return points;
}

// The points of the integer grid at distance `radius` from the origin, in
// `dimensions` (2 or 3) coordinates each.
inline std::vector<std::vector<int>> GridPointsAtDistance(int radius, int dimensions) {
  std::vector<std::vector<int>> found;
  const int zBound = dimensions == 3 ? radius : 0;
  for (int x = -radius; x <= radius; ++x) {
    for (int y = -radius; y <= radius; ++y) {
      for (int z = -zBound; z <= zBound; ++z) {
        if (x * x + y * y + z * z != radius * radius) continue;
        if (dimensions == 3) {
          found.push_back({x, y, z});
        } else {
          found.push_back({x, y});
        }
      }
    }
  }
  return found;
}

// `count` distinct grid points on one circle (2 dimensions) or sphere (3)
// each, about a random integer center.
inline std::vector<PointSet> OnOneSphere(std::uint64_t seed, int radius, int dimensions,
                                         int count) {
  const std::vector<std::vector<int>> grid = GridPointsAtDistance(radius, dimensions);
  Random random(seed);
  std::vector<PointSet> sets(kSets, PointSet{});
  const int size = static_cast<int>(grid.size());
  for (PointSet& set : sets) {
    double center[3];
    for (double& c : center) c = IntegerIn(random, 64);
    int chosen[5] = {-1, -1, -1, -1, -1};
    for (int p = 0; p < count; ++p) {
      chosen[p] = DistinctIndex(random, size, {chosen[0], chosen[1], chosen[2], chosen[3]});
      for (int d = 0; d < dimensions; ++d) {
        set.c[p * dimensions + d] = center[d] + grid[chosen[p]][d];
      }
    }
  }
  return sets;
}

// Four points on a circle of radius 65, which passes through 36 points of
// the grid.
inline const std::vector<PointSet>& CocircularPoints() {
  static const std::vector<PointSet> points = OnOneSphere(13, 65, 2, 4);
  return points;
}

// Four points a, a + i u + j v for small integers i and j.
inline const std::vector<PointSet>& CoplanarPoints() {
  static const std::vector<PointSet> points = [] {
    Random random(17);
    std::vector<PointSet> sets(kSets, PointSet{});
    for (PointSet& set : sets) {
      double a[3], u[3], v[3];
      for (int d = 0; d < 3; ++d) {
        a[d] = IntegerIn(random, 256);
        u[d] = IntegerIn(random, 16);
        v[d] = IntegerIn(random, 16);
      }
      for (int p = 0; p < 4; ++p) {
        const double i = IntegerIn(random, 8), j = IntegerIn(random, 8);
        for (int d = 0; d < 3; ++d) set.c[p * 3 + d] = a[d] + i * u[d] + j * v[d];
      }
    }
    return sets;
  }();
  return points;
}

// Five points on a sphere of radius 45, which passes through hundreds of
// points of the grid.
inline const std::vector<PointSet>& CosphericalPoints() {
  static const std::vector<PointSet> points = OnOneSphere(19, 45, 3, 5);
  return points;
}

// ---- Near degeneracies ----------------------------------------------------
//
// What a mesher meets: half of each set the exact degeneracies above, half
// points computed in double on a line, the unit circle, a plane or the unit
// sphere and rounded there, whose determinant is within a few rounding
// errors of zero. No error bound decides the first half, only arithmetic
// that is exact there (intervals on small integers stay points); of the
// second, the filter leaves most to whatever stands behind it. Shuffled, so
// that which half comes next is no pattern.

// A factor in [-1, 2): a + t (b - a) between a and b, or beyond either.
inline double AlongOrBeyond(Random& random) { return 1.5 * random.Symmetric() + 0.5; }

// a and b random in [-1, 1), and c = a + t (b - a) rounded.
inline void RoundedOnLine(Random& random, PointSet& set) {
  double* c = set.c;
  for (int i = 0; i < 4; ++i) c[i] = random.Symmetric();
  const double t = AlongOrBeyond(random);
  for (int d = 0; d < 2; ++d) c[4 + d] = c[d] + t * (c[2 + d] - c[d]);
}

// Four points (cos, sin) of random angles.
inline void RoundedOnCircle(Random& random, PointSet& set) {
  const double pi = std::acos(-1.0);
  for (int p = 0; p < 4; ++p) {
    const double angle = pi * random.Symmetric();
    set.c[2 * p] = std::cos(angle);
    set.c[2 * p + 1] = std::sin(angle);
  }
}

// a, b and c random in [-1, 1), and d = a + s (b - a) + t (c - a) rounded.
inline void RoundedOnPlane(Random& random, PointSet& set) {
  double* c = set.c;
  for (int i = 0; i < 9; ++i) c[i] = random.Symmetric();
  const double s = AlongOrBeyond(random), t = AlongOrBeyond(random);
  for (int d = 0; d < 3; ++d) c[9 + d] = c[d] + s * (c[3 + d] - c[d]) + t * (c[6 + d] - c[d]);
}

// Five points of random directions, uniform on the unit sphere.
inline void RoundedOnSphere(Random& random, PointSet& set) {
  const double pi = std::acos(-1.0);
  for (int p = 0; p < 5; ++p) {
    const double z = random.Symmetric(), angle = pi * random.Symmetric();
    const double r = std::sqrt(1.0 - z * z);
    set.c[3 * p] = r * std::cos(angle);
    set.c[3 * p + 1] = r * std::sin(angle);
    set.c[3 * p + 2] = z;
  }
}

// The first half of `exact` and kSets / 2 sets made by `rounded`, shuffled.
inline std::vector<PointSet> NearDegenerate(std::uint64_t seed, const std::vector<PointSet>& exact,
                                            void (*rounded)(Random&, PointSet&)) {
  Random random(seed);
  std::vector<PointSet> sets(exact.begin(), exact.begin() + kSets / 2);
  sets.resize(kSets, PointSet{});
  for (int i = kSets / 2; i < kSets; ++i) rounded(random, sets[i]);
  for (int i = kSets - 1; i > 0; --i) {
    const int j = static_cast<int>((random.Symmetric() + 1.0) * 0.5 * (i + 1)) % (i + 1);
    std::swap(sets[i], sets[j]);
  }
  return sets;
}

inline const std::vector<PointSet>& NearCollinearPoints() {
  static const std::vector<PointSet> points = NearDegenerate(23, CollinearPoints(), RoundedOnLine);
  return points;
}

inline const std::vector<PointSet>& NearCocircularPoints() {
  static const std::vector<PointSet> points =
      NearDegenerate(29, CocircularPoints(), RoundedOnCircle);
  return points;
}

inline const std::vector<PointSet>& NearCoplanarPoints() {
  static const std::vector<PointSet> points = NearDegenerate(31, CoplanarPoints(), RoundedOnPlane);
  return points;
}

inline const std::vector<PointSet>& NearCosphericalPoints() {
  static const std::vector<PointSet> points =
      NearDegenerate(37, CosphericalPoints(), RoundedOnSphere);
  return points;
}

}  // namespace

#endif  // NUXEXP_BENCH_BENCHMARK_POINTS_H_
