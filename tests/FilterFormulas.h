// The formulas that the filter's tests decide, each written once as a
// generic lambda over its coordinates: NUXExpFilter::Sign calls it with its
// own numbers, the operator form with NUXExpInterval, and the exact oracle
// with rationals. Included by the differential test and by the hostile
// header-only kernel, so that both decide the very same expressions.
//
//   NUXExpFilter::Sign(nuxexp_filter::kOrient2d, ax, ay, bx, by, cx, cy)
#ifndef NUXEXP_TESTS_FILTER_FORMULAS_H_
#define NUXEXP_TESTS_FILTER_FORMULAS_H_

#include <type_traits>

namespace nuxexp_filter {

// det[b - a; c - a]: positive when a, b, c turn counterclockwise.
inline constexpr auto kOrient2d = [](auto ax, auto ay, auto bx, auto by, auto cx, auto cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
};

// The lifted 3 x 3 determinant about d: positive when d lies inside the
// circle through a, b, c given counterclockwise.
inline constexpr auto kInCircle = [](auto ax, auto ay, auto bx, auto by, auto cx, auto cy, auto dx,
                                     auto dy) {
  const auto adx = ax - dx, ady = ay - dy, bdx = bx - dx;
  const auto bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
  const auto alift = adx * adx + ady * ady;
  const auto blift = bdx * bdx + bdy * bdy;
  const auto clift = cdx * cdx + cdy * cdy;
  return alift * (bdx * cdy - bdy * cdx) + blift * (cdx * ady - cdy * adx) +
         clift * (adx * bdy - ady * bdx);
};

// det[a - d; b - d; c - d].
inline constexpr auto kOrient3d = [](auto ax, auto ay, auto az, auto bx, auto by, auto bz, auto cx,
                                     auto cy, auto cz, auto dx, auto dy, auto dz) {
  const auto adx = ax - dx, ady = ay - dy, adz = az - dz;
  const auto bdx = bx - dx, bdy = by - dy, bdz = bz - dz;
  const auto cdx = cx - dx, cdy = cy - dy, cdz = cz - dz;
  return adx * (bdy * cdz - bdz * cdy) + bdx * (cdy * adz - cdz * ady) +
         cdx * (ady * bdz - adz * bdy);
};

// The lifted 4 x 4 determinant about e, by its 2 x 2 minors.
inline constexpr auto kInSphere = [](auto ax, auto ay, auto az, auto bx, auto by, auto bz, auto cx,
                                     auto cy, auto cz, auto dx, auto dy, auto dz, auto ex, auto ey,
                                     auto ez) {
  const auto aex = ax - ex, aey = ay - ey, aez = az - ez;
  const auto bex = bx - ex, bey = by - ey, bez = bz - ez;
  const auto cex = cx - ex, cey = cy - ey, cez = cz - ez;
  const auto dex = dx - ex, dey = dy - ey, dez = dz - ez;
  const auto ab = aex * bey - bex * aey, bc = bex * cey - cex * bey;
  const auto cd = cex * dey - dex * cey, da = dex * aey - aex * dey;
  const auto ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
  const auto abc = aez * bc - bez * ac + cez * ab;
  const auto bcd = bez * cd - cez * bd + dez * bc;
  const auto cda = cez * da + dez * ac + aez * cd;
  const auto dab = dez * ab + aez * bd + bez * da;
  const auto alift = aex * aex + aey * aey + aez * aez;
  const auto blift = bex * bex + bey * bey + bez * bez;
  const auto clift = cex * cex + cey * cey + cez * cez;
  const auto dlift = dex * dex + dey * dey + dez * dez;
  return (dlift * abc - clift * dab) + (blift * cda - alift * bcd);
};

// Orient2d again, its first product as a difference of Squares (pq is
// ((p + q)^2 - (p - q)^2) / 4), its second negated by unary minus, with
// doubles on the left and on the right of a product.
inline constexpr auto kOrient2dBySquares = [](auto ax, auto ay, auto bx, auto by, auto cx,
                                              auto cy) {
  const auto p = bx - ax, q = cy - ay;
  return 0.25 * (Square(p + q) - Square(p - q)) + -((by - ay) * (cx - ax)) * 1.0;
};

// Orient2d on the points moved by constants, written on either side of a
// sum and of a difference: the same value over the reals.
inline constexpr auto kOrient2dShifted = [](auto ax, auto ay, auto bx, auto by, auto cx, auto cy) {
  return ((bx + 0.5) - (0.5 + ax)) * ((cy - 3.0) - (ay - 3.0)) -
         ((2.0 + by) - (ay + 2.0)) * ((cx - 0.75) - (ax - 0.75));
};

// Max(Min(O(a, b, c), O(b, c, a)), -Abs(O(c, a, b))): the cyclic turns are
// one value over the reals, so its sign is orient2d's.
inline constexpr auto kOrient2dByChoices = [](auto ax, auto ay, auto bx, auto by, auto cx,
                                              auto cy) {
  return Max(Min(kOrient2d(ax, ay, bx, by, cx, cy), kOrient2d(bx, by, cx, cy, ax, ay)),
             -Abs(kOrient2d(cx, cy, ax, ay, bx, by)));
};

// Orient2d over a positive divisor: the first pass leaves it to the second.
inline constexpr auto kOrient2dQuotient = [](auto ax, auto ay, auto bx, auto by, auto cx, auto cy) {
  return kOrient2d(ax, ay, bx, by, cx, cy) / (1.0 + Square(ax));
};

// |b - a| - |c - a|: the first pass leaves the square roots to the second.
inline constexpr auto kDistanceDifference = [](auto ax, auto ay, auto bx, auto by, auto cx,
                                               auto cy) {
  return Sqrt(Square(bx - ax) + Square(by - ay)) - Sqrt(Square(cx - ax) + Square(cy - ay));
};

// Four products, added left to right, the second subtracted: where the first
// two saturate alike (to DBL_MAX in a directed mode) or the last two round
// up from below the least subnormal, the computed sum has the wrong sign.
inline constexpr auto kFourProducts = [](auto a, auto b, auto c, auto d, auto e, auto f, auto g,
                                         auto h) { return a * b - c * d + e * f + g * h; };

// a c - b: with a subnormal float for a, read as zero where its conversion
// to double flushes, the product vanishes and b alone decides.
inline constexpr auto kProductLessTerm = [](auto a, auto c, auto b) { return a * c - b; };

// (a - b) + b, which is a over the reals: where |a| is far below |b| the
// difference rounds to b's neighbour and the sum cancels to a tiny
// remainder, or to zero, as the mode that it rounds in decides.
inline constexpr auto kSumBack = [](auto a, auto b) { return (a - b) + b; };

// a - b: integers beyond 2^106, of three parts each, that cancel to a few
// units of their doubles' spacing.
inline constexpr auto kDifference = [](auto a, auto b) { return a - b; };

// Formulas whose constants and degree take a filter's own arithmetic (its
// values and its bounds) towards underflow and overflow where the formula's
// values stay far from them: a constant near the least normal double, one
// near the greatest, both in one product, and products of degree 7 (as
// high as the first pass decides), 9 and 16 (beyond it).
inline constexpr auto kTinyScaledSum = [](auto a, auto b) { return a * 1e-300 + b; };
inline constexpr auto kHugeScaledDifference = [](auto a, auto b) { return a * 1e300 - b * 1e300; };
inline constexpr auto kScaledThereAndBack = [](auto a, auto b, auto c) {
  return (a * 1e300) * (b * 1e-300) - c;
};
inline constexpr auto kSevenFactors = [](auto a, auto b, auto c, auto d, auto e, auto f, auto g) {
  return a * b * c * d * e * f * g;
};
inline constexpr auto kNineFactors = [](auto a, auto b, auto c, auto d, auto e, auto f, auto g,
                                        auto h,
                                        auto i) { return a * b * c * d * e * f * g * h * i; };
inline constexpr auto kSixteenthPower = [](auto a, auto b) {
  return Square(Square(Square(Square(a - b))));
};

// Orient2d as users write it otherwise, each the same expression as
// kOrient2d: on points held as arrays; with compound assignments and a
// unary plus; with reference parameters and a sum that starts from a
// number declared without a value (zero in every pass).
inline constexpr auto kOrient2dOnArrays = [](const auto& a, const auto& b, const auto& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
};
inline constexpr auto kOrient2dByAssignments = [](auto ax, auto ay, auto bx, auto by, auto cx,
                                                  auto cy) {
  auto left = bx, right = by;
  left -= ax;
  left *= cy - ay;
  right -= ay;
  right *= cx - ax;
  left -= right;
  return +left;
};
inline constexpr auto kOrient2dFromZero = [](auto& ax, auto& ay, auto& bx, auto& by, auto& cx,
                                             auto& cy) {
  std::remove_reference_t<decltype(ax)> terms[2];
  terms[0] = (bx - ax) * (cy - ay);
  terms[1] = (by - ay) * (cx - ax);
  decltype(terms[0] + terms[1]) sum;
  sum += terms[0];
  sum -= terms[1];
  return sum;
};

}  // namespace nuxexp_filter

#endif  // NUXEXP_TESTS_FILTER_FORMULAS_H_
