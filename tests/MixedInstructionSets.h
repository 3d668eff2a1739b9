// One kernel compiled twice into one program, header-only: for the x86-64
// baseline (MixedInstructionSetsBaseline.cpp) and for AVX2 with FMA and
// BMI2 (MixedInstructionSetsAvx2.cpp), as a program does that picks the
// second only where the processor has those instructions. Each copy calls
// the library's inline functions that stay out of line (the switch of the
// mode, the product's sign table, the filter's passes); the program runs
// the baseline copy on a processor without AVX.
#ifndef NUXEXP_TESTS_MIXED_INSTRUCTION_SETS_H_
#define NUXEXP_TESTS_MIXED_INSTRUCTION_SETS_H_

#if defined(NUXEXP_MIXED_INSTRUCTION_SETS_KERNEL)
#include "NUXExpFilter.h"
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"

// The same formula type in both copies, so that the filter's passes over
// it are one template instantiation that the linker may merge.
inline constexpr auto kMixedInstructionSetsFormula = [](auto a, auto b, auto c) {
  return a * b - c;
};

// Sum of the bounds of a reversed product (the sign table's path) and the
// filter's sign of a * b - c, decided by its second pass for an exact zero.
double NUXEXP_MIXED_INSTRUCTION_SETS_KERNEL(double a, double b, double c) {
  NUXExpInterval x(a, -a);
  {
    NUXExpRounding guard;
    x *= NUXExpInterval(-b, b);
  }
  return x.LowerBound() + x.UpperBound() +
         NUXExpFilter::Sign(kMixedInstructionSetsFormula, a, b, c);
}

// Sets the thread rounding downward, or reads how it rounds: the midpoint
// of [1, 1 + 3 * 2^-52] is 1 + 2^-52 rounded down, 1 + 2^-51 to nearest.
// The mode-free back end keeps the mode in a field of its own, which both
// copies must share.
double NUXEXP_MIXED_INSTRUCTION_SETS_MODE(bool setDownward) {
  if (setDownward) NUXExpRounding::SetMinusInfinityMode();
  return NUXExpInterval(1.0, 1.0 + 0x3p-52).Estimate();
}
#endif

double BaselineKernel(double a, double b, double c);
double Avx2Kernel(double a, double b, double c);
double BaselineMode(bool setDownward);
double Avx2Mode(bool setDownward);

#endif  // NUXEXP_TESTS_MIXED_INSTRUCTION_SETS_H_
