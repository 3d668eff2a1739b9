// One rounding field per thread in the process, though each of the two
// shared libraries compiles the header-only form with hidden visibility:
// a guard in one puts back a switch made in the other, and a switch in one
// is the mode that the other's arithmetic rounds by.
#include <cstdio>

#include "parts.h"

int main() {
  const Part& first = *FirstPart();
  const Part& second = *SecondPart();
  int failures = 0;
  const auto check = [&failures](bool holds, const char* what) {
    if (holds) return;
    std::printf("consumer: %s\n", what);
    ++failures;
  };
  check(!first.roundsDown() && !second.roundsDown(), "a fresh thread does not round to nearest");
  second.underGuard(first.switchDown);
  check(!first.roundsDown(), "the second part's guard left the first part rounding down");
  first.switchDown();
  check(second.roundsDown(), "the second part does not see the first part's switch");
  if (failures != 0) return 1;
  std::printf("consumer: one rounding field, seen by both shared libraries\n");
  return 0;
}
