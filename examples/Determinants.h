// The four predicates' determinants, each written once for any number type
// with compound arithmetic that is constructible from a double: double
// (plain floating point), NUXExpInterval (the filter) and mpq_class (the
// exact stage) all compute the very same expression.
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

template <typename Number>
Number Minus(Number a, const Number& b) {
  a -= b;
  return a;
}
template <typename Number>
Number Plus(Number a, const Number& b) {
  a += b;
  return a;
}
template <typename Number>
Number Times(Number a, const Number& b) {
  a *= b;
  return a;
}

// a * d - b * c.
template <typename Number>
Number Det2(const Number& a, const Number& b, const Number& c, const Number& d) {
  return Minus(Times(a, d), Times(b, c));
}

// The rows (x, y, z) of a 3 x 3 determinant, expanded along z:
//   az * det[b; c]xy - bz * det[a; c]xy + cz * det[a; b]xy
template <typename Number>
struct Row3 {
  Number x, y, z;
};

template <typename Number>
Row3<Number> Difference(Point3 p, Point3 q) {
  return {Minus(Number(p.x), Number(q.x)), Minus(Number(p.y), Number(q.y)),
          Minus(Number(p.z), Number(q.z))};
}

template <typename Number>
Number Det3(const Row3<Number>& a, const Row3<Number>& b, const Row3<Number>& c) {
  const Number bc = Det2(b.x, b.y, c.x, c.y);
  const Number ac = Det2(a.x, a.y, c.x, c.y);
  const Number ab = Det2(a.x, a.y, b.x, b.y);
  return Plus(Minus(Times(a.z, bc), Times(b.z, ac)), Times(c.z, ab));
}

// |v|^2.
template <typename Number>
Number Lift(const Number& x, const Number& y) {
  return Plus(Times(x, x), Times(y, y));
}
template <typename Number>
Number Lift(const Row3<Number>& v) {
  return Plus(Lift(v.x, v.y), Times(v.z, v.z));
}

}  // namespace determinants

// det[b - a; c - a] (rows of 2): positive when a, b, c turn
// counterclockwise.
template <typename Number>
Number Orient2dDeterminant(Point a, Point b, Point c) {
  using namespace determinants;
  const Number ax(a.x), ay(a.y);
  return Det2(Minus(Number(b.x), ax), Minus(Number(b.y), ay), Minus(Number(c.x), ax),
              Minus(Number(c.y), ay));
}

// det[a - d, |a - d|^2; b - d, |b - d|^2; c - d, |c - d|^2]: positive when d
// lies inside the circle through a, b, c given counterclockwise.
template <typename Number>
Number InCircleDeterminant(Point a, Point b, Point c, Point d) {
  using namespace determinants;
  const Number dx(d.x), dy(d.y);
  const auto lifted = [&](Point p) {
    Row3<Number> row{Minus(Number(p.x), dx), Minus(Number(p.y), dy), Number(0.0)};
    row.z = Lift(row.x, row.y);
    return row;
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
  // -la * det[b; c; d] + lb * det[a; c; d] - lc * det[a; b; d] + ld * det[a; b; c]
  const Number plus = Plus(Times(Lift(rb), Det3(ra, rc, rd)), Times(Lift(rd), Det3(ra, rb, rc)));
  const Number minus = Plus(Times(Lift(ra), Det3(rb, rc, rd)), Times(Lift(rc), Det3(ra, rb, rd)));
  return Minus(plus, minus);
}

}  // namespace nuxexp_examples

#endif  // NUXEXP_EXAMPLES_DETERMINANTS_H_
