// A client of the library: an orientation filter that must certify three
// points that turn counterclockwise, and leave the caller's mode alone.
#include <cstdio>
#include <iostream>

#include "NUXExpExact.h"
#include "NUXExpFilter.h"
#include "NUXExpIntervalFunctions.h"
#include "NUXExpIntervalStream.h"
#include "NUXExpVersion.h"
#include "orientation.h"

int main() {
  const OrientationResult result = CounterclockwiseOrientation();
  const NUXExpInterval formula = CounterclockwiseDeterminant();
  NUXExpInterval root;
  {
    NUXExpRounding guard;
    root = Sqrt(Square(NUXExpInterval(3.0)));
  }
  // 3 * 0.5 - 1 by the filter: its first pass in this program, its second
  // (for the exact zero) through the library's operators.
  const auto formula3 = [](auto a, auto b, auto c) { return a * b - c; };
  const NUXExpSign_t positive = NUXExpFilter::Sign(formula3, 3.0, 0.5, 1);
  const NUXExpSign_t zero = NUXExpFilter::Sign(formula3, 3.0, 0.5, 1.5f);
  // 0.1 * 0.3 less its rounded value, which no interval decides: the exact
  // stage's expansions, compiled into this program.
  const NUXExpSign_t rounding = NUXExpExact::Sign(formula3, 0.1, 0.3, 0.1 * 0.3);
  const double third = 1.0 / 3.0;  // rounds to nearest again after the guard
  std::cout << "consumer: determinant " << formula << "\n";
  std::printf("consumer: version %d.%d.%d, NUXEXP_VERSION %d\n", NUXEXP_VERSION_MAJOR,
              NUXEXP_VERSION_MINOR, NUXEXP_VERSION_PATCH, NUXEXP_VERSION);
  if (result.sign != NUXExpPositive || positive != NUXExpPositive || zero != NUXExpZero ||
      rounding != NUXExpPositive || third != 0.3333333333333333 ||
      formula.LowerBound() != result.lower || formula.UpperBound() != result.upper ||
      root.LowerBound() != 3.0 || root.UpperBound() != 3.0 ||
      VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic() != 1) {
    std::printf("consumer: wrong answer\n");
    return 1;
  }
  // The library's build choices reach its consumers: the x87 one is named.
#if defined(NUXEXP_X87_ROUNDING)
  const char* const x87 = ", NUXEXP_X87_ROUNDING";
#else
  const char* const x87 = "";
#endif
#if defined(NUXEXP_HEADER_ONLY)
  std::printf("consumer: counterclockwise, certified, header-only%s\n", x87);
#else
  std::printf("consumer: counterclockwise, certified, compiled%s\n", x87);
#endif
  return 0;
}
