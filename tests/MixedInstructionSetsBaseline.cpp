// The baseline copy of the kernel, and the program, which runs it alone.
#include <cstdio>

#define NUXEXP_MIXED_INSTRUCTION_SETS_KERNEL BaselineKernel
#include "MixedInstructionSets.h"

int main() {
  // [2, -2] * [-3, 3] by the sign table: [6, -6]; 2 * 3 - 6 is exactly 0.
  const double result = BaselineKernel(2.0, 3.0, 6.0);
  std::printf("baseline kernel: %g\n", result);
  return result == 0.0 ? 0 : 1;
}
