// Compiled against the shared library.
#include "parts.h"

#if defined(NUXEXP_HEADER_ONLY)
#error "this part must use the shared library"
#endif

OrientationResult OrientationInCompiledPart() { return CounterclockwiseOrientation(); }

#if defined(MIXED_MODES_CROSSING)
double WidthOf(const NUXExpInterval& interval) {
  return interval.UpperBound() - interval.LowerBound();
}
#endif
