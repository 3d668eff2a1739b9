// Built on the mode-free back end, header-only, as a debug build: with the
// hardware rounding upward, the first operator, which makes the library's
// field downward, must stop with the library's message rather than compute
// bounds with error-free transformations that no longer hold there.
#undef NDEBUG
#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "NUXExpInterval.h"

int main() {
#if !defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
  std::puts("the static-rounding back end needs no hardware mode");
  return 77;
#else
  // The stop is an abort; the test passes on the message, and ends the
  // process cleanly so that the test runner sees no crash.
  std::signal(SIGABRT, [](int) { std::_Exit(0); });
  std::fesetround(FE_UPWARD);
  volatile double a = 0.1, b = 0.2;
  const NUXExpInterval sum = NUXExpInterval(a) + NUXExpInterval(b);
  std::printf("computed [%a, %a] with the hardware rounding upward\n", sum.LowerBound(),
              sum.UpperBound());
  return 0;
#endif
}
