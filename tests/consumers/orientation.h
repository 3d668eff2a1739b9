// The consumers' predicate: the orientation of three points that turn
// counterclockwise, filtered in intervals. The function has internal linkage,
// so that each part of a program compiled in another mode has its own copy.
#ifndef NUXEXP_CONSUMER_ORIENTATION_H_
#define NUXEXP_CONSUMER_ORIENTATION_H_

#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

// Plain doubles and the global sign type: the same in every mode.
struct OrientationResult {
  double lower, upper;
  NUXExpSign_t sign;
};

namespace {

inline OrientationResult CounterclockwiseOrientation() {
  const double ax = 0.1, ay = 0.1, bx = 0.7, by = 0.2, cx = 0.3, cy = 0.9;
  NUXExpRounding guard;
  NUXExpInterval abx(bx), aby(by), acx(cx), acy(cy);
  abx -= NUXExpInterval(ax);
  aby -= NUXExpInterval(ay);
  acx -= NUXExpInterval(ax);
  acy -= NUXExpInterval(ay);
  abx *= acy;
  aby *= acx;
  abx -= aby;
  return {abx.LowerBound(), abx.UpperBound(), abx.Sign()};
}

// The same determinant written as its formula.
inline NUXExpInterval CounterclockwiseDeterminant() {
  const double ax = 0.1, ay = 0.1, bx = 0.7, by = 0.2, cx = 0.3, cy = 0.9;
  NUXExpRounding guard;
  return (NUXExpInterval(bx) - ax) * (NUXExpInterval(cy) - ay) -
         (NUXExpInterval(by) - ay) * (NUXExpInterval(cx) - ax);
}

}  // namespace

#endif  // NUXEXP_CONSUMER_ORIENTATION_H_
