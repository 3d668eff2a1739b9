// A client of the library: an orientation filter that must certify three
// points that turn counterclockwise, and leave the caller's mode alone.
#include <cstdio>

#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

int main() {
  const double ax = 0.1, ay = 0.1, bx = 0.7, by = 0.2, cx = 0.3, cy = 0.9;
  NUXExpSign_t sign = NUXExpUndetermined;
  {
    NUXExpRounding guard;
    NUXExpInterval abx(bx), aby(by), acx(cx), acy(cy);
    abx -= NUXExpInterval(ax);
    aby -= NUXExpInterval(ay);
    acx -= NUXExpInterval(ax);
    acy -= NUXExpInterval(ay);
    abx *= acy;
    aby *= acx;
    abx -= aby;
    sign = abx.Sign();
  }
  const double third = 1.0 / 3.0;  // rounds to nearest again after the guard
  if (sign != NUXExpPositive || third != 0.3333333333333333 ||
      VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic() != 1) {
    std::printf("consumer: wrong answer\n");
    return 1;
  }
  std::printf("consumer: counterclockwise, certified\n");
  return 0;
}
