// The four predicates' determinants, each written once as its formula for
// any number type with the arithmetic operators, a double on their right,
// and construction from a double: double (plain floating point),
// NUXExpInterval (the operator form) and mpq_class (the demo's oracle) all
// compute the very same expression, and so do the numbers of
// NUXExpFilter::Sign and NUXExpExact::Sign. Each returns Number, never auto: GMP's
// operators return expressions that refer to their operands, and an auto
// result would refer to the parameters after they are gone.
//
//   Orient2dDeterminant<double>({0, 0}, {1, 0}, {0, 1})   // 1.0
#ifndef NUXEXP_EXAMPLES_DETERMINANTS_H_
#define NUXEXP_EXAMPLES_DETERMINANTS_H_

namespace nuxexp_examples {

struct Point {
  double x;
  double y;
};

struct Point3 {
  double x;
  double y;
  double z;
};

// The point whose coordinates start at c, as a query lists them.
inline Point PointAt(const double* c) { return {c[0], c[1]}; }
inline Point3 Point3At(const double* c) { return {c[0], c[1], c[2]}; }

namespace determinants {

// x * x, for the number types without a Square of their own (double,
// mpq_class). NUXExpInterval's own (NUXExpIntervalFunctions.h), found by
// argument-dependent lookup, is preferred: one sign test where a product
// needs two, and tight across zero.
template <typename Number>
inline __attribute__((always_inline)) Number Square(const Number& x) {
  return x * x;
}

// The rows (x, y, z) of a 3 x 3 determinant.
template <typename Number>
struct Row3 {
  Number x, y, z;
};

// Expanded along z: az * det[b; c]xy - bz * det[a; c]xy + cz * det[a; b]xy.
template <typename Number>
inline __attribute__((always_inline)) Number Det3(const Row3<Number>& a, const Row3<Number>& b,
                                                  const Row3<Number>& c) {
  return a.z * (b.x * c.y - b.y * c.x) - b.z * (a.x * c.y - a.y * c.x) +
         c.z * (a.x * b.y - a.y * b.x);
}

// |v|^2.
template <typename Number>
inline __attribute__((always_inline)) Number Lift(const Row3<Number>& v) {
  return Square(v.x) + Square(v.y) + Square(v.z);
}

}  // namespace determinants

// The helpers are always inline: NUXExpFilter::Sign compiles its formula
// into its first pass by flattening it, and clang flattens one level of
// calls only, so a helper left out of line there keeps the filter's number
// type in memory and its shape unfolded (incircle took seven times as
// long). Every number type gets the same inlining, the peers' too.
//
// Each determinant is written once, over its points' coordinates as
// numbers (Orient2dOf and the others): NUXExpFilter::Sign calls that form
// with numbers of its own, and the templates over points below convert each
// coordinate with Number(x).
//   NUXExpFilter::Sign(kOrient2d, ax, ay, bx, by, cx, cy)

// det[b - a; c - a] (rows of 2): positive when a, b, c turn
// counterclockwise.
template <typename Number>
inline __attribute__((always_inline)) Number Orient2dOf(const Number& ax, const Number& ay,
                                                        const Number& bx, const Number& by,
                                                        const Number& cx, const Number& cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// det[a - d, |a - d|^2; b - d, |b - d|^2; c - d, |c - d|^2]: positive when d
// lies inside the circle through a, b, c given counterclockwise.
template <typename Number>
inline __attribute__((always_inline)) Number InCircleOf(const Number& ax, const Number& ay,
                                                        const Number& bx, const Number& by,
                                                        const Number& cx, const Number& cy,
                                                        const Number& dx, const Number& dy) {
  using namespace determinants;
  const auto lifted = [&](const Number& px, const Number& py) __attribute__((always_inline)) {
    const Number x = px - dx, y = py - dy;
    return Row3<Number>{x, y, Square(x) + Square(y)};
  };
  return Det3(lifted(ax, ay), lifted(bx, by), lifted(cx, cy));
}

// det[a - d; b - d; c - d] (rows of 3): positive when d lies below the plane
// through a, b, c, "below" being the side from which a, b, c appear
// clockwise.
template <typename Number>
inline __attribute__((always_inline)) Number Orient3dOf(const Number& ax, const Number& ay,
                                                        const Number& az, const Number& bx,
                                                        const Number& by, const Number& bz,
                                                        const Number& cx, const Number& cy,
                                                        const Number& cz, const Number& dx,
                                                        const Number& dy, const Number& dz) {
  using namespace determinants;
  const auto row = [&](const Number& x, const Number& y, const Number& z)
      __attribute__((always_inline)) {
    return Row3<Number>{x - dx, y - dy, z - dz};
  };
  return Det3(row(ax, ay, az), row(bx, by, bz), row(cx, cy, cz));
}

// det[a - e, |a - e|^2; ...; d - e, |d - e|^2] (rows of 4), expanded along
// the last column: positive when e lies inside the sphere through a, b, c,
// d, for a, b, c, d with a positive Orient3dDeterminant.
template <typename Number>
inline __attribute__((always_inline)) Number InSphereOf(
    const Number& ax, const Number& ay, const Number& az, const Number& bx, const Number& by,
    const Number& bz, const Number& cx, const Number& cy, const Number& cz, const Number& dx,
    const Number& dy, const Number& dz, const Number& ex, const Number& ey, const Number& ez) {
  using namespace determinants;
  const auto row = [&](const Number& x, const Number& y, const Number& z)
      __attribute__((always_inline)) {
    return Row3<Number>{x - ex, y - ey, z - ez};
  };
  const Row3<Number> ra = row(ax, ay, az), rb = row(bx, by, bz);
  const Row3<Number> rc = row(cx, cy, cz), rd = row(dx, dy, dz);
  return Lift(rb) * Det3(ra, rc, rd) + Lift(rd) * Det3(ra, rb, rc) -
         (Lift(ra) * Det3(rb, rc, rd) + Lift(rc) * Det3(ra, rb, rd));
}

// The same as generic callables, for NUXExpFilter::Sign and
// NUXExpExact::Sign.
inline constexpr auto kOrient2d = [](const auto&... c) { return Orient2dOf(c...); };
inline constexpr auto kInCircle = [](const auto&... c) { return InCircleOf(c...); };
inline constexpr auto kOrient3d = [](const auto&... c) { return Orient3dOf(c...); };
inline constexpr auto kInSphere = [](const auto&... c) { return InSphereOf(c...); };

// The same over points, each coordinate converted with Number(x).
template <typename Number>
Number Orient2dDeterminant(Point a, Point b, Point c) {
  return Orient2dOf<Number>(Number(a.x), Number(a.y), Number(b.x), Number(b.y), Number(c.x),
                            Number(c.y));
}

template <typename Number>
Number InCircleDeterminant(Point a, Point b, Point c, Point d) {
  return InCircleOf<Number>(Number(a.x), Number(a.y), Number(b.x), Number(b.y), Number(c.x),
                            Number(c.y), Number(d.x), Number(d.y));
}

template <typename Number>
Number Orient3dDeterminant(Point3 a, Point3 b, Point3 c, Point3 d) {
  return Orient3dOf<Number>(Number(a.x), Number(a.y), Number(a.z), Number(b.x), Number(b.y),
                            Number(b.z), Number(c.x), Number(c.y), Number(c.z), Number(d.x),
                            Number(d.y), Number(d.z));
}

template <typename Number>
Number InSphereDeterminant(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e) {
  return InSphereOf<Number>(Number(a.x), Number(a.y), Number(a.z), Number(b.x), Number(b.y),
                            Number(b.z), Number(c.x), Number(c.y), Number(c.z), Number(d.x),
                            Number(d.y), Number(d.z), Number(e.x), Number(e.y), Number(e.z));
}

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_DETERMINANTS_H_
