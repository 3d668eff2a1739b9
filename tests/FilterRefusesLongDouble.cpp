// Compiled alone, and must fail with the library's message: a long double
// given to NUXExpFilter::Sign, or written in its formula, would be rounded
// to double silently (a - 0.1L would then be exactly zero at a = 0.1).
#include "NUXExpFilter.h"

int Refused(double a) {
#if defined(NUXEXP_LONG_DOUBLE_IN_Argument)
  return NUXExpFilter::Sign([](auto x) { return x - 0.1; }, static_cast<long double>(a));
#else
  return NUXExpFilter::Sign([](auto x) { return x - 0.1L; }, a);
#endif
}
