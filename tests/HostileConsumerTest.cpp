// A client compiled with -O3 -ffast-math -march=native: the library's own
// flags and barriers protect its arithmetic, so the bounds stay exact. What
// fast-math does to the whole process (flush-to-zero and denormals-are-zero,
// set at start-up) is the caller's choice, and the library keeps it.
#include <gtest/gtest.h>

#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

struct Case {
  double x, y;
  char op;
  double lower, upper;
};

TEST(HostileConsumer, GetsDirectedBoundsFromTheLibrary) {
  const Case cases[] = {
      {0.1, 0.2, '+', 0.3, 0.30000000000000004},
      {1.0, 0.1, '-', 0.8999999999999999, 0.9},
      {0.1, 0.1, '*', 0.01, 0.010000000000000002},
      {1.0, 3.0, '/', 0.3333333333333333, 0.33333333333333337},
  };
  for (const Case& c : cases) {
    NUXExpInterval x(c.x);
    {
      NUXExpRounding guard;
      const NUXExpInterval y(c.y);
      if (c.op == '+') x += y;
      if (c.op == '-') x -= y;
      if (c.op == '*') x *= y;
      if (c.op == '/') x /= y;
    }
    EXPECT_EQ(x.LowerBound(), c.lower) << c.op;
    EXPECT_EQ(x.UpperBound(), c.upper) << c.op;
    EXPECT_EQ(x.Sign(), NUXExpPositive);
  }
}

#if defined(__x86_64__)
// Documented precondition: with flush-to-zero in force (fast-math sets it
// for the whole process), a product that underflows is flushed to zero, and
// [1e-160] * [1e-160] becomes [0, 0]. The library leaves those bits alone.
TEST(HostileConsumer, FlushToZeroOfTheProcessIsKeptAsFound) {
  const unsigned int before = _mm_getcsr() & ~0x3Fu;
  NUXExpInterval product(1e-160);
  {
    NUXExpRounding guard;
    product *= NUXExpInterval(1e-160);
  }
  EXPECT_EQ(_mm_getcsr() & ~0x3Fu, before);
  const bool flushToZero = (before & 0x8000u) != 0;
  if (flushToZero) {
    EXPECT_EQ(product.UpperBound(), 0.0) << "flush-to-zero is on: the bound is lost";
  } else {
    EXPECT_GT(product.UpperBound(), 0.0);
  }
}
#endif

}  // namespace
