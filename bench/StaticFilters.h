// The four predicates behind a static filter in plain double, what a user
// runs instead of an interval filter: the first stage of Shewchuk's adaptive
// predicates ("Adaptive Precision Floating-Point Arithmetic and Fast Robust
// Geometric Predicates", 1997), written here from the paper's formulas. Each
// evaluates its determinant in double, as the paper does, and the permanent
// of the same expansion (every product of differences by its magnitude), and
// gives the determinant's sign where it clears the paper's error bound on
// that evaluation, the bound's constant times the permanent; elsewhere 2,
// the suite's mark of a sign that a later stage must decide (SignOfCgal's
// too). The timings are of that fast path: the adaptive stages behind it
// are not here.
//
// The bounds hold for every operation rounded to nearest and none fused
// (the benchmarks are built with contraction off), and where nothing
// underflows or overflows: the paper's conditions, which its users meet by
// their inputs. The paper's expressions are evaluated in its order: the
// constants bound the error of that order of operations, not of another.
// With no dependency but the points, for any timing loop.
#ifndef NUXEXP_BENCH_STATIC_FILTERS_H_
#define NUXEXP_BENCH_STATIC_FILTERS_H_

#include <cmath>

#include "Determinants.h"

namespace {

namespace static_filters {

using nuxexp_examples::Point;
using nuxexp_examples::Point3;
using nuxexp_examples::Point3At;
using nuxexp_examples::PointAt;

// Half an ulp of 1: the relative error of one rounding to nearest.
constexpr double kEpsilon = 0x1p-53;

// The paper's first-stage bounds, relative to the permanent. Each is exact in
// a double.
constexpr double kOrient2dBound = (3 + 16 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10 + 96 * kEpsilon) * kEpsilon;
constexpr double kOrient3dBound = (7 + 56 * kEpsilon) * kEpsilon;
constexpr double kInSphereBound = (16 + 224 * kEpsilon) * kEpsilon;

// A value computed in double beside the same expression on the magnitudes
// of its products' factors: its permanent, the scale of its error bound.
struct WithPermanent {
  double value, permanent;
};

// The sign of value where it clears bound, else 2.
inline int SignClearing(double value, double bound) {
  if (value > bound) return 1;
  if (value < -bound) return -1;
  return 2;
}

// An entry of the column that a 3 x 3 determinant is expanded along: a
// coordinate and its magnitude, or a squared length, its own magnitude.
inline WithPermanent Entry(double value) { return {value, std::fabs(value)}; }
inline WithPermanent Lift(double squaredLength) { return {squaredLength, squaredLength}; }

// det[p; q] of two rows (x, y): the minors that every determinant here is
// built of.
inline WithPermanent Minor(double px, double py, double qx, double qy) {
  const double left = px * qy, right = py * qx;
  return {left - right, std::fabs(left) + std::fabs(right)};
}

// A minor with its rows swapped: negation is exact, so this is the value the
// swapped product order gives.
inline WithPermanent Swapped(const WithPermanent& minor) { return {-minor.value, minor.permanent}; }

// det[p; q; r] expanded along its last column, p q r being its entries and
// qr, rp, pq the minors of the other two rows in cyclic order, so that
// every term is added: p det[q; r] + q det[r; p] + r det[p; q].
inline WithPermanent AlongLastColumn(const WithPermanent& p, const WithPermanent& q,
                                     const WithPermanent& r, const WithPermanent& qr,
                                     const WithPermanent& rp, const WithPermanent& pq) {
  return {p.value * qr.value + q.value * rp.value + r.value * pq.value,
          qr.permanent * p.permanent + rp.permanent * q.permanent + pq.permanent * r.permanent};
}

// The differences from the last point, the paper's origin of every
// expansion.
struct Difference {
  double x, y, z;
};

inline Difference Minus(const Point& p, const Point& origin) {
  return {p.x - origin.x, p.y - origin.y, 0.0};
}

inline Difference Minus(const Point3& p, const Point3& origin) {
  return {p.x - origin.x, p.y - origin.y, p.z - origin.z};
}

inline WithPermanent Minor(const Difference& p, const Difference& q) {
  return Minor(p.x, p.y, q.x, q.y);
}

}  // namespace static_filters

// det[a - c; b - c], the same determinant as Orient2dOf's.
inline int StaticOrient2d(const double* coordinates) {
  using namespace static_filters;
  const Point c = PointAt(coordinates + 4);
  const WithPermanent det =
      Minor(Minus(PointAt(coordinates), c), Minus(PointAt(coordinates + 2), c));
  return SignClearing(det.value, kOrient2dBound * det.permanent);
}

// The lifted 3 x 3 determinant about d, the same as InCircleOf's.
inline int StaticInCircle(const double* coordinates) {
  using namespace static_filters;
  const Point d = PointAt(coordinates + 6);
  const Difference a = Minus(PointAt(coordinates), d), b = Minus(PointAt(coordinates + 2), d);
  const Difference c = Minus(PointAt(coordinates + 4), d);
  const WithPermanent det =
      AlongLastColumn(Lift(a.x * a.x + a.y * a.y), Lift(b.x * b.x + b.y * b.y),
                      Lift(c.x * c.x + c.y * c.y), Minor(b, c), Minor(c, a), Minor(a, b));
  return SignClearing(det.value, kInCircleBound * det.permanent);
}

// det[a - d; b - d; c - d], the same as Orient3dOf's.
inline int StaticOrient3d(const double* coordinates) {
  using namespace static_filters;
  const Point3 d = Point3At(coordinates + 9);
  const Difference a = Minus(Point3At(coordinates), d), b = Minus(Point3At(coordinates + 3), d);
  const Difference c = Minus(Point3At(coordinates + 6), d);
  const WithPermanent det =
      AlongLastColumn(Entry(a.z), Entry(b.z), Entry(c.z), Minor(b, c), Minor(c, a), Minor(a, b));
  return SignClearing(det.value, kOrient3dBound * det.permanent);
}

// The lifted 4 x 4 determinant about e, expanded along the lifts as the paper
// does, (|d|^2 abc - |c|^2 dab) + (|b|^2 cda - |a|^2 bcd) with each 3 x 3
// determinant along z from the six minors of the rows' x and y (the terms
// that the paper subtracts, of ac and bd, added here with those minors
// swapped: the same values); the same determinant as InSphereOf's.
inline int StaticInSphere(const double* coordinates) {
  using namespace static_filters;
  const Point3 e = Point3At(coordinates + 12);
  const Difference a = Minus(Point3At(coordinates), e), b = Minus(Point3At(coordinates + 3), e);
  const Difference c = Minus(Point3At(coordinates + 6), e), d = Minus(Point3At(coordinates + 9), e);
  const WithPermanent ab = Minor(a, b), bc = Minor(b, c), cd = Minor(c, d), da = Minor(d, a);
  const WithPermanent ac = Minor(a, c), bd = Minor(b, d);
  const WithPermanent az = Entry(a.z), bz = Entry(b.z), cz = Entry(c.z), dz = Entry(d.z);
  const WithPermanent abc = AlongLastColumn(az, bz, cz, bc, Swapped(ac), ab);
  const WithPermanent bcd = AlongLastColumn(bz, cz, dz, cd, Swapped(bd), bc);
  const WithPermanent cda = AlongLastColumn(cz, dz, az, da, ac, cd);
  const WithPermanent dab = AlongLastColumn(dz, az, bz, ab, bd, da);
  const auto squaredLength = [](const Difference& v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
  const double aLift = squaredLength(a), bLift = squaredLength(b);
  const double cLift = squaredLength(c), dLift = squaredLength(d);
  const double det =
      (dLift * abc.value - cLift * dab.value) + (bLift * cda.value - aLift * bcd.value);
  const double permanent =
      bcd.permanent * aLift + cda.permanent * bLift + dab.permanent * cLift + abc.permanent * dLift;
  return SignClearing(det, kInSphereBound * permanent);
}

}  // namespace

#endif  // NUXEXP_BENCH_STATIC_FILTERS_H_
