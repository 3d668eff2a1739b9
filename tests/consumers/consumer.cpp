// A client of the library: an orientation filter that must certify three
// points that turn counterclockwise, and leave the caller's mode alone.
#include <cstdio>

#include "orientation.h"

int main() {
  const NUXExpSign_t sign = CounterclockwiseOrientation().sign;
  const double third = 1.0 / 3.0;  // rounds to nearest again after the guard
  if (sign != NUXExpPositive || third != 0.3333333333333333 ||
      VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic() != 1) {
    std::printf("consumer: wrong answer\n");
    return 1;
  }
#if defined(NUXEXP_HEADER_ONLY)
  std::printf("consumer: counterclockwise, certified, header-only\n");
#else
  std::printf("consumer: counterclockwise, certified, compiled\n");
#endif
  return 0;
}
