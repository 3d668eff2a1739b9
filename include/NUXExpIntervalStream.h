// Stream output of NUXExpInterval, in a header of its own so that
// NUXExpInterval.h needs no <ostream>.
//
// Writes "[lower, upper]", each bound as the shortest text that reads back
// as the same double (std::to_chars, so the same text on every platform and
// in every locale; infinities and NaN as "inf" and "nan"). The stream's
// width applies to the whole text, and its flags and precision are left
// alone.
//   std::cout << NUXExpInterval(0.1, 0.30000000000000004);   // [0.1, 0.30000000000000004]
#ifndef NUXEXP_INTERVAL_STREAM_H_
#define NUXEXP_INTERVAL_STREAM_H_

#include <charconv>
#include <ostream>
#include <string>

#include "NUXExpInterval.h"

NUXEXP_BEGIN_NAMESPACE

inline std::ostream& operator<<(std::ostream& out, const NUXExpInterval& x) {
  // "-2.2250738585072014e-308" is the longest shortest text of a double.
  char text[2 * 24 + 5];
  char* end = text;
  *end++ = '[';
  end = std::to_chars(end, text + sizeof text, x.LowerBound()).ptr;
  *end++ = ',';
  *end++ = ' ';
  end = std::to_chars(end, text + sizeof text, x.UpperBound()).ptr;
  *end++ = ']';
  return out << std::string(text, end);
}

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERVAL_STREAM_H_
