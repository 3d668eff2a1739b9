// The copy of the kernel for AVX2, FMA and BMI2, which the program never
// calls.
#define NUXEXP_MIXED_INSTRUCTION_SETS_KERNEL Avx2Kernel
#define NUXEXP_MIXED_INSTRUCTION_SETS_MODE Avx2Mode
#include "MixedInstructionSets.h"
