// The baseline copy of the kernel, and the program, which runs it alone.
#include <cstdio>
#include <cstring>

#define NUXEXP_MIXED_INSTRUCTION_SETS_KERNEL BaselineKernel
#define NUXEXP_MIXED_INSTRUCTION_SETS_MODE BaselineMode
#include "MixedInstructionSets.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--mode-set-by-avx2") == 0) {
    // A mode set by the AVX2 copy is the mode the baseline copy reads.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma") ||
        !__builtin_cpu_supports("bmi2")) {
      std::puts("no AVX2, FMA and BMI2 here");
      return 77;
    }
    Avx2Mode(true);
    const double estimate = BaselineMode(false);
    std::printf("baseline copy's estimate after the AVX2 copy's switch: %a\n", estimate);
    NUXExpRounding::SetNearestMode();
    return estimate == 1.0 + 0x1p-52 ? 0 : 1;
  }
  // [2, -2] * [-3, 3] by the sign table: [6, -6]; 2 * 3 - 6 is exactly 0.
  const double result = BaselineKernel(2.0, 3.0, 6.0);
  std::printf("baseline kernel: %g\n", result);
  return result == 0.0 ? 0 : 1;
}
