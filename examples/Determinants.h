// The four predicates' determinants, each written once as its formula for
// any number type with the arithmetic operators, a double on their right,
// and construction from a double: double (plain floating point),
// NUXExpInterval (the filter) and mpq_class (the exact stage) all compute
// the very same expression.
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
Number Square(const Number& x) {
  return x * x;
}

// The rows (x, y, z) of a 3 x 3 determinant.
template <typename Number>
struct Row3 {
  Number x, y, z;
};

template <typename Number>
Row3<Number> Difference(Point3 p, Point3 q) {
  return {Number(p.x) - q.x, Number(p.y) - q.y, Number(p.z) - q.z};
}

// Expanded along z: az * det[b; c]xy - bz * det[a; c]xy + cz * det[a; b]xy.
template <typename Number>
Number Det3(const Row3<Number>& a, const Row3<Number>& b, const Row3<Number>& c) {
  return a.z * (b.x * c.y - b.y * c.x) - b.z * (a.x * c.y - a.y * c.x) +
         c.z * (a.x * b.y - a.y * b.x);
}

// |v|^2.
template <typename Number>
Number Lift(const Row3<Number>& v) {
  return Square(v.x) + Square(v.y) + Square(v.z);
}

}  // namespace determinants

// det[b - a; c - a] (rows of 2): positive when a, b, c turn
// counterclockwise.
template <typename Number>
Number Orient2dDeterminant(Point a, Point b, Point c) {
  return (Number(b.x) - a.x) * (Number(c.y) - a.y) - (Number(b.y) - a.y) * (Number(c.x) - a.x);
}

// det[a - d, |a - d|^2; b - d, |b - d|^2; c - d, |c - d|^2]: positive when d
// lies inside the circle through a, b, c given counterclockwise.
template <typename Number>
Number InCircleDeterminant(Point a, Point b, Point c, Point d) {
  using namespace determinants;
  const auto lifted = [&](Point p) {
    const Number x = Number(p.x) - d.x, y = Number(p.y) - d.y;
    return Row3<Number>{x, y, Square(x) + Square(y)};
  };
  return Det3(lifted(a), lifted(b), lifted(c));
}

// det[a - d; b - d; c - d] (rows of 3): positive when d lies below the plane
// through a, b, c, "below" being the side from which a, b, c appear
// clockwise.
template <typename Number>
Number Orient3dDeterminant(Point3 a, Point3 b, Point3 c, Point3 d) {
  using namespace determinants;
  return Det3(Difference<Number>(a, d), Difference<Number>(b, d), Difference<Number>(c, d));
}

// det[a - e, |a - e|^2; ...; d - e, |d - e|^2] (rows of 4), expanded along
// the last column: positive when e lies inside the sphere through a, b, c,
// d, for a, b, c, d with a positive Orient3dDeterminant.
template <typename Number>
Number InSphereDeterminant(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e) {
  using namespace determinants;
  const Row3<Number> ra = Difference<Number>(a, e), rb = Difference<Number>(b, e);
  const Row3<Number> rc = Difference<Number>(c, e), rd = Difference<Number>(d, e);
  return Lift(rb) * Det3(ra, rc, rd) + Lift(rd) * Det3(ra, rb, rc) -
         (Lift(ra) * Det3(rb, rc, rd) + Lift(rc) * Det3(ra, rb, rd));
}

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_DETERMINANTS_H_
