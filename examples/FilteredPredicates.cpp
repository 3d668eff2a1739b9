#include "FilteredPredicates.h"

#include <gmpxx.h>

#include <cstdint>
#include <cstring>

#include "NUXExpExact.h"
#include "NUXExpFilter.h"

namespace nuxexp_examples {
namespace {

// The oracle's number, and the fallback beyond the exact stage's range: a
// rational, converted from a coordinate by the
// coordinate's bits. GMP's own conversion computes in doubles, and reads a
// subnormal coordinate as zero in a program whose denormals-are-zero is
// set (-ffast-math sets it at startup).
class Rational : public mpq_class {
 public:
  Rational(double x) : mpq_class(FromBits(x)) {}
  template <typename T, typename U>
  Rational(const __gmp_expr<T, U>& value) : mpq_class(value) {}

 private:
  static mpq_class FromBits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field != 0) fraction |= std::uint64_t{1} << 52;
    // In 32-bit halves: GMP's unsigned long may have 32 bits.
    mpz_class integer(static_cast<unsigned long>(fraction >> 32));
    integer <<= 32;
    integer += static_cast<unsigned long>(fraction & 0xFFFFFFFFu);
    mpq_class value(integer);
    const int exponent = (field == 0 ? 1 : field) - 1075;
    if (exponent >= 0) {
      mpq_mul_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<unsigned long>(exponent));
    } else {
      mpq_div_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<unsigned long>(-exponent));
    }
    return (bits >> 63) != 0 ? mpq_class(-value) : value;
  }
};

int SignOf(const mpq_class& value) { return sgn(value); }
int SignOf(double value) { return (value > 0) - (value < 0); }

// Calls `f` with the query's points, of its kind's dimension.
template <typename Function>
auto WithPoints(const Query& query, Function f) {
  const double* c = query.coordinates;
  switch (query.kind) {
    case QueryKind::kOrient:
      return f(PointAt(c), PointAt(c + 2), PointAt(c + 4));
    case QueryKind::kInCircle:
      return f(PointAt(c), PointAt(c + 2), PointAt(c + 4), PointAt(c + 6));
    case QueryKind::kOrient3d:
      return f(Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9));
    case QueryKind::kInSphere:
      break;
  }
  return f(Point3At(c), Point3At(c + 3), Point3At(c + 6), Point3At(c + 9), Point3At(c + 12));
}

// The determinant of the predicate that takes these points.
template <typename Number>
struct DeterminantOf {
  Number operator()(Point a, Point b, Point c) const {
    return Orient2dDeterminant<Number>(a, b, c);
  }
  Number operator()(Point a, Point b, Point c, Point d) const {
    return InCircleDeterminant<Number>(a, b, c, d);
  }
  Number operator()(Point3 a, Point3 b, Point3 c, Point3 d) const {
    return Orient3dDeterminant<Number>(a, b, c, d);
  }
  Number operator()(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e) const {
    return InSphereDeterminant<Number>(a, b, c, d, e);
  }
};

template <typename Number, typename... Points>
int SignIn(Points... points) {
  return SignOf(DeterminantOf<Number>()(points...));
}

// The sign of the predicate that takes these points by a stage of the
// library, NUXExpFilter or NUXExpExact: the determinant's formula over
// their coordinates.
template <typename Signer>
struct StageSignOf {
  NUXExpSign_t operator()(Point a, Point b, Point c) const {
    return Signer::Sign(kOrient2d, a.x, a.y, b.x, b.y, c.x, c.y);
  }
  NUXExpSign_t operator()(Point a, Point b, Point c, Point d) const {
    return Signer::Sign(kInCircle, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
  }
  NUXExpSign_t operator()(Point3 a, Point3 b, Point3 c, Point3 d) const {
    return Signer::Sign(kOrient3d, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z);
  }
  NUXExpSign_t operator()(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e) const {
    return Signer::Sign(kInSphere, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z, e.x,
                        e.y, e.z);
  }
};

// The filter where it certifies the sign; else the exact stage, one call of
// NUXExpExact::Sign (which runs the filter again first, so that the demo can
// tell which stage decided); and GMP's rationals only where that stage is
// beyond its range (coordinates near 1e300 or 1e-300).
template <typename... Points>
PredicateResult FilteredSign(Points... points) {
  const NUXExpSign_t filtered = StageSignOf<NUXExpFilter>()(points...);
  if (filtered != NUXExpUndetermined) return {filtered, Stage::kFilter};
  const NUXExpSign_t exact = StageSignOf<NUXExpExact>()(points...);
  if (exact != NUXExpUndetermined) return {exact, Stage::kExact};
  return {SignIn<Rational>(points...), Stage::kRational};
}

}  // namespace

PredicateResult Orient2d(Point a, Point b, Point c) { return FilteredSign(a, b, c); }
PredicateResult InCircle(Point a, Point b, Point c, Point d) { return FilteredSign(a, b, c, d); }
PredicateResult Orient3d(Point3 a, Point3 b, Point3 c, Point3 d) {
  return FilteredSign(a, b, c, d);
}
PredicateResult InSphere(Point3 a, Point3 b, Point3 c, Point3 d, Point3 e) {
  return FilteredSign(a, b, c, d, e);
}

int Orient2dExact(Point a, Point b, Point c) { return SignIn<Rational>(a, b, c); }
int Orient3dExact(Point3 a, Point3 b, Point3 c, Point3 d) { return SignIn<Rational>(a, b, c, d); }
int Orient2dInDouble(Point a, Point b, Point c) { return SignIn<double>(a, b, c); }

PredicateResult Evaluate(const Query& query) {
  return WithPoints(query, [](auto... points) { return FilteredSign(points...); });
}

int EvaluateExactly(const Query& query) {
  return WithPoints(query, [](auto... points) { return SignIn<Rational>(points...); });
}

int EvaluateInDouble(const Query& query) {
  return WithPoints(query, [](auto... points) { return SignIn<double>(points...); });
}

}  // namespace nuxexp_examples
