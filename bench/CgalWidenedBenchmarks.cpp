// CGAL where it relies on no rounding mode (CGAL_ALWAYS_ROUND_TO_NEAREST):
// every bound rounded to nearest and then widened by one step, a bound
// looser than the tightest, as "CGALWidened". The peer of the mode-free
// rows. The macro changes what CGAL's inline members do, so its namespace
// is renamed here: the CGAL of the other translation units, built without
// the macro, keeps its own definitions, and neither binary copy of an
// inline member can stand in for the other.
#if NUXEXP_BENCH_HAVE_CGAL
#define CGAL_ALWAYS_ROUND_TO_NEAREST
#define CGAL CGALWidened
#include <CGAL/Interval_nt.h>

#include "CgalBenchmarks.h"

namespace {
const bool kRegistered = [] {
  RegisterCgal("CGALWidened", kNoExtras);
  return true;
}();
}  // namespace
#endif
