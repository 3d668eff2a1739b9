// Compiled header-only, linked with a part that uses the shared library:
// both compute the same bounds, each with its own copy of the classes.
#include <cstdio>

#include "parts.h"

#if !defined(NUXEXP_HEADER_ONLY)
#error "this part must be header-only"
#endif

int main() {
  const OrientationResult headerOnly = CounterclockwiseOrientation();
  const OrientationResult compiled = OrientationInCompiledPart();
#if defined(MIXED_MODES_CROSSING)
  std::printf("width %g\n", WidthOf(NUXExpInterval(headerOnly.lower, headerOnly.upper)));
#endif
  if (headerOnly.lower != compiled.lower || headerOnly.upper != compiled.upper ||
      headerOnly.sign != NUXExpPositive || compiled.sign != NUXExpPositive) {
    std::printf("consumer: the two modes disagree\n");
    return 1;
  }
  std::printf("consumer: both modes certified, with the same bounds\n");
  return 0;
}
