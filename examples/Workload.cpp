#include "Workload.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "FilteredPredicates.h"

namespace nuxexp_examples {
namespace {

// splitmix64: seeded, self-contained, the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1) and in [-1, 1), with full 53-bit mantissas.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  double Symmetric() { return 2.0 * Unit() - 1.0; }
  // Uniform integer in [-bound, bound].
  int Integer(int bound) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(2 * bound + 1)) - bound;
  }
  int Index(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }

 private:
  std::uint64_t state_;
};

enum class Data { kRandom, kNearRounded, kNearUlps, kExactGrid };

// The built-in table's rows for each predicate, the common case first.
// Scales are powers of two, so that scaling keeps degenerate data exact.
struct Row {
  const char* name;  // "%s" is the predicate's degenerate configuration
  Data data;
  int exponent;
};
constexpr Row kRows[] = {
    {"random, unit", Data::kRandom, 0},
    {"random, scale 1e30", Data::kRandom, 100},
    {"random, scale 1e-30", Data::kRandom, -100},
    {"near %s, rounded", Data::kNearRounded, 0},
    {"near %s, ulps off", Data::kNearUlps, 0},
    {"on %s, integer grid", Data::kExactGrid, 0},
    {"extreme 1e300, overflow", Data::kRandom, 996},
    {"extreme 1e-300, underflow", Data::kRandom, -996},
};
constexpr const char* kConfiguration[kQueryKinds] = {"a line", "a circle", "a plane", "a sphere"};

// Lattice points on the circle x^2 + y^2 = 25 and the sphere
// x^2 + y^2 + z^2 = 9.
constexpr int kCirclePoints[12][2] = {{5, 0},  {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3},
                                      {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
struct SpherePoints {
  int count = 0;
  int xyz[30][3] = {};
};
constexpr SpherePoints MakeSpherePoints() {
  SpherePoints points;
  for (int x = -3; x <= 3; ++x) {
    for (int y = -3; y <= 3; ++y) {
      for (int z = -3; z <= 3; ++z) {
        if (x * x + y * y + z * z != 9) continue;
        points.xyz[points.count][0] = x;
        points.xyz[points.count][1] = y;
        points.xyz[points.count][2] = z;
        ++points.count;
      }
    }
  }
  return points;
}
constexpr SpherePoints kSpherePoints = MakeSpherePoints();
static_assert(kSpherePoints.count == 30, "6 of the form (3, 0, 0), 24 of (2, 2, 1)");

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  Query Make(QueryKind kind, Data data) {
    Query query;
    query.kind = kind;
    double* c = query.coordinates;
    const int numbers = FormOf(kind).numbers;
    switch (data) {
      case Data::kRandom:
        for (int i = 0; i < numbers; ++i) c[i] = random_.Unit();
        break;
      case Data::kNearRounded:
        NearRounded(kind, c);
        break;
      case Data::kNearUlps: {
        OnGrid(kind, c);
        // The last coordinate a few units in the last place off.
        double& last = c[numbers - 1];
        const double toward = random_.Index(2) == 0 ? -INFINITY : INFINITY;
        for (int steps = 1 + random_.Index(4); steps > 0; --steps)
          last = std::nextafter(last, toward);
        break;
      }
      case Data::kExactGrid:
        OnGrid(kind, c);
        break;
    }
    return query;
  }

 private:
  // Points computed in double arithmetic on the configuration, so within
  // rounding of it.
  void NearRounded(QueryKind kind, double* c) {
    switch (kind) {
      case QueryKind::kOrient: {  // c = a + t (b - a)
        for (int i = 0; i < 4; ++i) c[i] = random_.Unit();
        const double t = 2.0 * random_.Symmetric();
        c[4] = c[0] + t * (c[2] - c[0]);
        c[5] = c[1] + t * (c[3] - c[1]);
        break;
      }
      case QueryKind::kInCircle: {  // at angles on a circle
        const double cx = random_.Unit(), cy = random_.Unit(), r = 0.25 + 0.25 * random_.Unit();
        for (int i = 0; i < 4; ++i) {
          const double angle = 3.141592653589793 * random_.Symmetric();
          c[2 * i] = cx + r * std::cos(angle);
          c[2 * i + 1] = cy + r * std::sin(angle);
        }
        break;
      }
      case QueryKind::kOrient3d: {  // d = a + s (b - a) + t (c - a)
        for (int i = 0; i < 9; ++i) c[i] = random_.Unit();
        const double s = random_.Symmetric(), t = random_.Symmetric();
        for (int k = 0; k < 3; ++k) c[9 + k] = c[k] + s * (c[3 + k] - c[k]) + t * (c[6 + k] - c[k]);
        break;
      }
      case QueryKind::kInSphere: {  // in directions from the centre
        const double centre[3] = {random_.Unit(), random_.Unit(), random_.Unit()};
        const double r = 0.25 + 0.25 * random_.Unit();
        for (int i = 0; i < 5; ++i) {
          double v[3], norm = 0;
          do {
            for (double& x : v) x = random_.Symmetric();
            norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
          } while (norm < 0.25 || norm > 1.0);
          for (int k = 0; k < 3; ++k) c[3 * i + k] = centre[k] + r * v[k] / norm;
        }
        break;
      }
    }
    PutInConventionalOrder(kind, c);
  }

  // Points exactly on the configuration, with small integer coordinates.
  void OnGrid(QueryKind kind, double* c) {
    switch (kind) {
      case QueryKind::kOrient: {  // a + k (dx, dy)
        const int ax = random_.Integer(1 << 19), ay = random_.Integer(1 << 19);
        const int dx = random_.Integer(1 << 8), dy = random_.Integer(1 << 8);
        for (int i = 0; i < 3; ++i) {
          const int k = i == 0 ? 0 : 1 + random_.Index(1 << 9);
          c[2 * i] = ax + k * dx;
          c[2 * i + 1] = ay + k * dy;
        }
        break;
      }
      case QueryKind::kInCircle: {  // lattice points of x^2 + y^2 = 25, moved
        const int cx = random_.Integer(1 << 15), cy = random_.Integer(1 << 15);
        for (int i = 0; i < 4; ++i) {
          const int* lattice = kCirclePoints[random_.Index(12)];
          c[2 * i] = cx + lattice[0];
          c[2 * i + 1] = cy + lattice[1];
        }
        break;
      }
      case QueryKind::kOrient3d: {  // a, a + k u, a + m v, a + p u + q v
        int a[3], u[3], v[3];
        for (int k = 0; k < 3; ++k) {
          a[k] = random_.Integer(1 << 15);
          u[k] = random_.Integer(1 << 7);
          v[k] = random_.Integer(1 << 7);
        }
        const int factors[4][2] = {{0, 0},
                                   {1 + random_.Index(64), 0},
                                   {0, 1 + random_.Index(64)},
                                   {random_.Integer(64), random_.Integer(64)}};
        for (int i = 0; i < 4; ++i) {
          for (int k = 0; k < 3; ++k)
            c[3 * i + k] = a[k] + factors[i][0] * u[k] + factors[i][1] * v[k];
        }
        break;
      }
      case QueryKind::kInSphere: {  // lattice points of x^2 + y^2 + z^2 = 9, moved
        const int centre[3] = {random_.Integer(1 << 12), random_.Integer(1 << 12),
                               random_.Integer(1 << 12)};
        do {
          for (int i = 0; i < 5; ++i) {
            const int* lattice = kSpherePoints.xyz[random_.Index(kSpherePoints.count)];
            for (int k = 0; k < 3; ++k) c[3 * i + k] = centre[k] + lattice[k];
          }
        } while (Orient3dExact(Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9)) ==
                 0);
        break;
      }
    }
    PutInConventionalOrder(kind, c);
  }

  // In-circle wants a, b, c counterclockwise and in-sphere a, b, c, d with a
  // positive orientation: swap b and c where they are not.
  static void PutInConventionalOrder(QueryKind kind, double* c) {
    if (kind == QueryKind::kInCircle &&
        Orient2dExact(PointAt(c), PointAt(c + 2), PointAt(c + 4)) < 0) {
      std::swap(c[2], c[4]);
      std::swap(c[3], c[5]);
    }
    if (kind == QueryKind::kInSphere &&
        Orient3dExact(Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9)) < 0) {
      for (int k = 0; k < 3; ++k) std::swap(c[3 + k], c[6 + k]);
    }
  }

  Random random_;
};

std::string NameOf(const Row& row, QueryKind kind) {
  std::string name = row.name;
  const size_t at = name.find("%s");
  if (at != std::string::npos) name.replace(at, 2, kConfiguration[static_cast<int>(kind)]);
  return name;
}

}  // namespace

std::vector<Workload> DefaultWorkloads(int queries) {
  Generator generator(20261223);
  std::vector<Workload> workloads;
  for (int kind = 0; kind < kQueryKinds; ++kind) {
    const QueryKind queryKind = static_cast<QueryKind>(kind);
    const int count = queryKind == QueryKind::kOrient || queryKind == QueryKind::kInCircle
                          ? queries
                          : queries / 4;
    for (const Row& row : kRows) {
      Workload workload{NameOf(row, queryKind), {}};
      for (int i = 0; i < count; ++i) {
        Query query = generator.Make(queryKind, row.data);
        for (int k = 0; k < FormOf(queryKind).numbers; ++k) {
          query.coordinates[k] = std::ldexp(query.coordinates[k], row.exponent);
        }
        workload.queries.push_back(query);
      }
      workloads.push_back(std::move(workload));
    }
  }
  return workloads;
}

}  // namespace nuxexp_examples
