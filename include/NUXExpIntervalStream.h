// Stream output of NUXExpInterval, in a header of its own so that
// NUXExpInterval.h needs no <ostream>.
//
// Writes "[lower, upper]" with 17 significant digits, which read back as the
// same doubles, in the classic locale whatever the stream's own, so that the
// text is the same everywhere; infinities and NaN as the stream writes them.
// The stream's width applies to the whole text, and its flags and precision
// are left as they were.
//   std::cout << NUXExpInterval(0.1, 0.5);   // [0.10000000000000001, 0.5]
#ifndef NUXEXP_INTERVAL_STREAM_H_
#define NUXEXP_INTERVAL_STREAM_H_

#include <limits>
#include <locale>
#include <ostream>
#include <sstream>

#include "NUXExpInterval.h"

NUXEXP_BEGIN_NAMESPACE

inline std::ostream& operator<<(std::ostream& out, const NUXExpInterval& x) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(std::numeric_limits<double>::max_digits10);
  text << '[' << x.LowerBound() << ", " << x.UpperBound() << ']';
  return out << text.str();
}

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERVAL_STREAM_H_
