// Internal: comparisons of doubles with zero and with each other, made on
// the bit patterns. The inline queries of NUXExpInterval use them in every
// caller, with the caller's compiler and flags; they need nothing but
// integer arithmetic.
#ifndef NUXEXP_INTERNAL_BIT_COMPARISONS_H_
#define NUXEXP_INTERNAL_BIT_COMPARISONS_H_

#include <cstdint>
#include <cstring>

#include "../NUXExpExport.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

// Comparisons with the ordered IEEE meaning (a NaN fails every one, -0.0
// equals +0.0), computed on the bit patterns. -ffinite-math-only lets the
// compiler assume that no double is NaN, and then compile "v >= 0" as
// "!(v < 0)", or drop the unordered test of "v == 0", so that a NaN bound
// would classify differently; integer arithmetic is out of its reach.
//
//   bits of v (unsigned)                 v
//   0                                    +0
//   1 .. 0x7FF0000000000000              +min subnormal .. +inf
//   0x7FF0000000000001 .. 2^63 - 1       NaN
//   2^63                                 -0
//   2^63 + 1 .. 2^63 + 0x7FF0...0        -min subnormal .. -inf
//   above that                           NaN
inline std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double DoubleOf(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kMagnitudeBits = ~kSignBit;
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000u;

// v > 0, v < 0, v == 0, v >= 0, v <= 0. Each is a handful of integer
// instructions without a branch: with random signs a branch would
// mispredict half the time.
inline bool IsAboveZero(double value) { return BitsOf(value) - 1 < kInfinityBits; }
inline bool IsBelowZero(double value) { return BitsOf(value) - kSignBit - 1 < kInfinityBits; }
inline bool IsZeroValue(double value) { return (BitsOf(value) << 1) == 0; }
inline bool IsAtLeastZero(double value) {
  const std::uint64_t bits = BitsOf(value);
  return static_cast<bool>(static_cast<int>(bits <= kInfinityBits) |
                           static_cast<int>(bits == kSignBit));
}
inline bool IsAtMostZero(double value) {
  const std::uint64_t bits = BitsOf(value);
  return static_cast<bool>(static_cast<int>(bits - kSignBit <= kInfinityBits) |
                           static_cast<int>(bits == 0));
}

// v != v: above infinity in magnitude.
inline bool IsNaN(double value) { return (BitsOf(value) << 1) > (kInfinityBits << 1); }

// An integer that orders like the double: the magnitude, negated below
// zero (so -0.0 and +0.0 are both 0). A NaN's is beyond the infinity of its
// sign. The negation is a conditional one on the sign's mask, without a
// branch.
inline std::int64_t OrderKey(double value) {
  const std::uint64_t bits = BitsOf(value);
  const std::int64_t negative = -static_cast<std::int64_t>(bits >> 63);
  const std::int64_t magnitude = static_cast<std::int64_t>(bits & ~kSignBit);
  return (magnitude ^ negative) - negative;
}

// a < b.
inline bool IsBelow(double a, double b) {
  return !IsNaN(a) && !IsNaN(b) && OrderKey(a) < OrderKey(b);
}

// a < b, with every NaN put at one end, below or above every number, and
// equal to any other NaN: one comparison of keys, a NaN's key replaced by
// the end's through a mask.
enum class NaNPlace : std::int64_t { kBelowAll = INT64_MIN, kAboveAll = INT64_MAX };
inline bool IsBelowWithNaN(double a, double b, NaNPlace place) {
  const auto key = [place](double value) {
    const std::int64_t nan = -static_cast<std::int64_t>(IsNaN(value));
    return (OrderKey(value) & ~nan) | (static_cast<std::int64_t>(place) & nan);
  };
  return key(a) < key(b);
}

// first ? p : q, on the bit patterns through a mask: a compiler keeps a
// select of doubles as a branch where it sees fit.
inline double Selected(bool first, double p, double q) {
  const std::uint64_t mask = -static_cast<std::uint64_t>(first);
  return DoubleOf(BitsOf(q) ^ ((BitsOf(p) ^ BitsOf(q)) & mask));
}

// The next double above a nonnegative finite one, from the bits: +0 gives
// the smallest subnormal.
inline double NextAbove(double value) { return DoubleOf(BitsOf(value) + 1); }

// A float as the double of the same value, whatever the caller's flush
// bits. The conversion instruction reads a subnormal float as zero where
// denormals-are-zero is set (a caller's -ffast-math sets it at startup), so
// a float below 2^-126, which a double holds exactly, is made from its bits
// instead: its significand as an integer times 2^-149, both exact and far
// above the doubles' subnormals. Every other float converts exactly.
//
//   float                  conversion under DAZ   here
//   0x1p-140f (subnormal)  0                      0x1p-140
//   0x1p-126f (normal)     0x1p-126               0x1p-126
inline double ExactDoubleOfFloat(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (__builtin_expect((bits & 0x7F800000u) != 0, 1)) return static_cast<double>(value);
  const double magnitude = static_cast<double>(bits & 0x007FFFFFu) * 0x1p-149;
  return DoubleOf(BitsOf(magnitude) | (std::uint64_t{bits >> 31} << 63));
}

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_BIT_COMPARISONS_H_
