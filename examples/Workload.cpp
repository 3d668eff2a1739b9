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
  // Uniform in [-1, 1) with a full 53-bit mantissa.
  double Symmetric() { return static_cast<double>(Next() >> 11) * 0x1p-52 - 1.0; }
  int Integer(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

 private:
  std::uint64_t state_;
};

// Powers of two, so that scaling exact lattice points keeps them exact:
// about 1e-300, 1e-100, 1, 1e100 and 1e300.
constexpr int kScaleExponents[] = {-996, -332, 0, 332, 996};

Query MakeQuery(QueryKind kind, std::initializer_list<Point> points) {
  Query query;
  query.kind = kind;
  int i = 0;
  for (const Point& p : points) {
    query.coordinates[i++] = p.x;
    query.coordinates[i++] = p.y;
  }
  return query;
}

Point Scaled(double x, double y, int exponent) {
  return {std::ldexp(x, exponent), std::ldexp(y, exponent)};
}

// Lattice points on the circle of radius 5 about the origin.
constexpr int kCirclePoints[12][2] = {{5, 0},  {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3},
                                      {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};

}  // namespace

std::vector<Workload> DefaultWorkloads(int perScale) {
  Random random(20261222);
  Workload randomOrient{"random points", {}}, randomInCircle{"random points", {}};
  Workload onLine{"exactly on a line", {}}, nearLine{"nearly on a line", {}};
  Workload onCircle{"exactly on a circle", {}}, nearCircle{"nearly on a circle", {}};
  for (int exponent : kScaleExponents) {
    for (int i = 0; i < perScale; ++i) {
      Point p[4];
      for (Point& point : p) point = Scaled(random.Symmetric(), random.Symmetric(), exponent);
      randomOrient.queries.push_back(MakeQuery(QueryKind::kOrient, {p[0], p[1], p[2]}));
      randomInCircle.queries.push_back(MakeQuery(QueryKind::kInCircle, {p[0], p[1], p[2], p[3]}));

      // a + k * (dx, dy) on an integer lattice: exactly collinear.
      const int ax = random.Integer(1 << 20) - (1 << 19), ay = random.Integer(1 << 20) - (1 << 19);
      const int dx = random.Integer(1 << 9) - (1 << 8), dy = random.Integer(1 << 9) - (1 << 8);
      const int k = random.Integer(1 << 9) + 1, m = random.Integer(1 << 9) + 1;
      onLine.queries.push_back(MakeQuery(
          QueryKind::kOrient, {Scaled(ax, ay, exponent), Scaled(ax + k * dx, ay + k * dy, exponent),
                               Scaled(ax + m * dx, ay + m * dy, exponent)}));

      // c = a + t (b - a) in double arithmetic: within rounding of the line.
      const Point a = p[0], b = p[1];
      const double t = random.Symmetric() * 4.0;
      const Point c = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      nearLine.queries.push_back(MakeQuery(QueryKind::kOrient, {a, b, c}));

      // Four lattice points of one circle, moved and scaled: exactly
      // cocircular. The first three are put in counterclockwise order.
      const int cx = random.Integer(1 << 16) - (1 << 15), cy = random.Integer(1 << 16) - (1 << 15);
      Point q[4];
      for (Point& point : q) {
        const int* lattice = kCirclePoints[random.Integer(12)];
        point = Scaled(cx + lattice[0], cy + lattice[1], exponent);
      }
      if (Orient2dExact(q[0], q[1], q[2]) < 0) std::swap(q[1], q[2]);
      onCircle.queries.push_back(MakeQuery(QueryKind::kInCircle, {q[0], q[1], q[2], q[3]}));

      // Points at angles on a circle, rounded: within rounding of it.
      const double radius = std::ldexp(1.0 + random.Symmetric() * 0.5, exponent);
      const Point center = Scaled(random.Symmetric(), random.Symmetric(), exponent);
      double angles[4];
      for (double& angle : angles) angle = (random.Symmetric() + 1.0) * 3.141592653589793;
      Point r[4];
      for (int j = 0; j < 4; ++j) {
        r[j] = {center.x + radius * std::cos(angles[j]), center.y + radius * std::sin(angles[j])};
      }
      if (Orient2dExact(r[0], r[1], r[2]) < 0) std::swap(r[1], r[2]);
      nearCircle.queries.push_back(MakeQuery(QueryKind::kInCircle, {r[0], r[1], r[2], r[3]}));
    }
  }
  std::vector<Workload> workloads;
  for (Workload* w : {&randomOrient, &onLine, &nearLine, &randomInCircle, &onCircle, &nearCircle}) {
    workloads.push_back(std::move(*w));
  }
  return workloads;
}

}  // namespace nuxexp_examples
