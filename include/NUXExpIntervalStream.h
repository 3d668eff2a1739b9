/// @file
/// @brief Stream output of NUXExpInterval, in a header of its own so that
/// NUXExpInterval.h needs no `<ostream>`.
#ifndef NUXEXP_INTERVAL_STREAM_H_
#define NUXEXP_INTERVAL_STREAM_H_

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "NUXExpInterval.h"

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpStreamDetail {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// libc++ before 14 (Emscripten's among them) has no std::to_chars for a
// double. The same text from printf's digits: the fewest significant digits
// that read back as the value, then fixed or scientific notation, whichever
// is shorter (fixed on a tie), as std::to_chars chooses.
inline char* ShortestText(char* first, char*, double value) {
  const std::uint64_t bits = NUXExpPlatform::BitsOf(value);
  if ((bits >> 63) != 0) *first++ = '-';
  const std::uint64_t magnitude = bits & ~NUXExpPlatform::kSignBit;
  const char* special = magnitude > NUXExpPlatform::kInfinityBits    ? "nan"
                        : magnitude == NUXExpPlatform::kInfinityBits ? "inf"
                        : magnitude == 0                             ? "0"
                                                                     : nullptr;
  if (special != nullptr) {
    while (*special != '\0') *first++ = *special++;
    return first;
  }
  const double positive = NUXExpPlatform::DoubleOf(magnitude);
  char printed[40];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(printed, sizeof printed, "%.*e", precision, positive);
    // Read back exactly: the same bits (both are positive and finite).
    if (NUXExpPlatform::BitsOf(std::strtod(printed, nullptr)) == magnitude) break;
  }
  // printed is d[<point>ddd]e<sign>dd in the locale's notation: its digits
  // and its exponent, whatever the decimal point.
  char digits[20];
  int count = 0;
  const char* at = printed;
  for (; *at != 'e'; ++at) {
    if (*at >= '0' && *at <= '9') digits[count++] = *at;
  }
  const int exponent = static_cast<int>(std::strtol(at + 1, nullptr, 10));
  char scientific[32], fixed[340];
  int scientificLength = 0, fixedLength = 0;
  scientific[scientificLength++] = digits[0];
  if (count > 1) scientific[scientificLength++] = '.';
  for (int i = 1; i < count; ++i) scientific[scientificLength++] = digits[i];
  scientificLength += std::snprintf(scientific + scientificLength, 8, "e%c%02d",
                                    exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  if (exponent < 0) {
    fixed[fixedLength++] = '0';
    fixed[fixedLength++] = '.';
    for (int i = 1; i < -exponent; ++i) fixed[fixedLength++] = '0';
    for (int i = 0; i < count; ++i) fixed[fixedLength++] = digits[i];
  } else {
    for (int i = 0; i < count || i <= exponent; ++i) {
      if (i == exponent + 1) fixed[fixedLength++] = '.';
      fixed[fixedLength++] = i < count ? digits[i] : '0';
    }
  }
  const char* chosen = fixedLength <= scientificLength ? fixed : scientific;
  const int length = fixedLength <= scientificLength ? fixedLength : scientificLength;
  for (int i = 0; i < length; ++i) *first++ = chosen[i];
  return first;
}
#else
inline char* ShortestText(char* first, char* last, double value) {
  return std::to_chars(first, last, value).ptr;
}
#endif

}  // namespace NUXExpStreamDetail

/// Writes "[lower, upper]", each bound as the shortest text that reads back
/// as the same double (std::to_chars, so the same text on every platform and
/// in every locale; infinities and NaN as "inf" and "nan"). The stream's
/// width applies to the whole text, and its flags and precision are left
/// alone.
///
///     std::cout << NUXExpInterval(0.1, 0.30000000000000004);   // [0.1, 0.30000000000000004]
inline std::ostream& operator<<(std::ostream& out, const NUXExpInterval& x) {
  // "-2.2250738585072014e-308" is the longest shortest text of a double.
  char text[2 * 24 + 5];
  char* end = text;
  *end++ = '[';
  end = NUXExpStreamDetail::ShortestText(end, text + sizeof text, x.LowerBound());
  *end++ = ',';
  *end++ = ' ';
  end = NUXExpStreamDetail::ShortestText(end, text + sizeof text, x.UpperBound());
  *end++ = ']';
  return out << std::string(text, end);
}

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERVAL_STREAM_H_
