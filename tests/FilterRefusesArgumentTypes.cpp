// Compiled alone, and must fail with the library's message, as the first
// and only error: a long double given to NUXExpFilter::Sign, or written in
// its formula, would be rounded to double silently (a - 0.1L would then be
// exactly zero at a = 0.1); a point of a type of the caller's would reach
// the formula as it is, whose first errors would name the filter's number.
#include "NUXExpFilter.h"

struct Point {
  double x, y;
};

int Refused(double a) {
#if defined(NUXEXP_REFUSED_LongDoubleArgument)
  return NUXExpFilter::Sign([](auto x) { return x - 0.1; }, static_cast<long double>(a));
#elif defined(NUXEXP_REFUSED_LongDoubleConstant)
  return NUXExpFilter::Sign([](auto x) { return x - 0.1L; }, a);
#else
  return NUXExpFilter::Sign([](auto p, auto q) { return p.x * q.y - p.y * q.x; }, Point{a, a},
                            Point{a, 1.0});
#endif
}
