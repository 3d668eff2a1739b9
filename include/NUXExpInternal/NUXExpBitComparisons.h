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

// a < b. Mapped to integers that order like the doubles: -0.0 first made
// +0.0, then the negative ones reflected below zero.
inline bool IsBelow(double a, double b) {
  const auto key = [](double value) {
    std::uint64_t bits = BitsOf(value);
    if (bits == kSignBit) bits = 0;
    const std::int64_t signedBits = static_cast<std::int64_t>(bits);
    return signedBits < 0 ? static_cast<std::int64_t>(kSignBit - bits) : signedBits;
  };
  const auto isNaN = [](double value) { return (BitsOf(value) << 1) > (kInfinityBits << 1); };
  return !isNaN(a) && !isNaN(b) && key(a) < key(b);
}

// The next double above a nonnegative finite one, from the bits: +0 gives
// the smallest subnormal.
inline double NextAbove(double value) { return DoubleOf(BitsOf(value) + 1); }

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_BIT_COMPARISONS_H_
