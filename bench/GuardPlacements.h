// A guard per evaluation, timed at many code placements. On some processors
// the cost of writing the rounding registers depends on where the writing
// instructions land: the same machine code is fast in one binary and several
// times slower in another, and which placements are slow changes with the
// address the binary is loaded at. One placement per kernel would be a draw.
//
// Each kernel is therefore compiled kPlacements times, in functions that
// start on a 64-byte boundary and jump over 0, 4, ..., 124 bytes of padding
// before the loop: the same code at 32 offsets. The run script reports the
// mean over the offsets and the slowest one. Registered as
// "Placement_<kernel>_<form>/<offset>".
#ifndef NUXEXP_BENCH_GUARD_PLACEMENTS_H_
#define NUXEXP_BENCH_GUARD_PLACEMENTS_H_

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "BenchmarkData.h"

namespace {

constexpr int kPlacements = 32;
constexpr int kPlacementStep = 4;  // bytes between two offsets

// Jumps over kPadding bytes, so that the code after it starts kPadding bytes
// further into the function than it otherwise would.
template <int kPadding>
inline void PadCode() {
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("jmp 1f\n\t.fill %c0, 1, 0xcc\n1:" : : "i"(kPadding));
#endif
}

// The four ways a client holds a guard per evaluation, on orient2d.
template <typename Guard, typename Number, int (*Sign)(const Number&)>
struct GuardShapes {
  // The guard and the predicate written as its formula, inline in the loop.
  static int Formula(const double* c) {
    Guard guard;
    return Sign(Orient2d<Number>(c));
  }
  // The same with the compound operators and named temporaries.
  static int Compound(const double* c) {
    Guard guard;
    return Sign(Orient2dCompound<Number>(c));
  }
  // The guard in the loop, the predicate a function of its own.
  __attribute__((noinline)) static Number CalledPredicate(const double* c) {
    return Orient2d<Number>(c);
  }
  static int PredicateCalledInsideGuard(const double* c) {
    Guard guard;
    return Sign(CalledPredicate(c));
  }
  // The whole filtered predicate, guard and all, a function of its own.
  __attribute__((noinline)) static int GuardInCalledFunction(const double* c) {
    Guard guard;
    return Sign(Orient2d<Number>(c));
  }
};

// One kernel at one placement: Evaluate on the random point sets.
template <int (*Evaluate)(const double*), int kPadding>
__attribute__((noinline, aligned(64))) void RunPlaced(benchmark::State& state) {
  PadCode<kPadding>();
  const auto& points = RandomPoints();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Evaluate(points[i++ % kSets].c));
}

template <int (*Evaluate)(const double*), int... kIndex>
void RegisterPlaced(const std::string& name, std::integer_sequence<int, kIndex...>) {
  void (*const runners[])(benchmark::State&) = {RunPlaced<Evaluate, kIndex * kPlacementStep>...};
  for (int index = 0; index < kPlacements; ++index) {
    benchmark::RegisterBenchmark((name + "/" + std::to_string(index * kPlacementStep)).c_str(),
                                 runners[index]);
  }
}

template <int (*Evaluate)(const double*)>
void RegisterPlacements(const char* kernel, const std::string& form) {
  RegisterPlaced<Evaluate>(std::string("Placement_") + kernel + "_" + form,
                           std::make_integer_sequence<int, kPlacements>());
}

// Every guard shape of a number type, at every placement; and Switch (one
// switch down and back, or a protector made and destroyed) alone.
template <typename Guard, typename Number, int (*Sign)(const Number&), int (*Switch)(const double*)>
void RegisterGuardPlacements(const std::string& form) {
  using Shapes = GuardShapes<Guard, Number, Sign>;
  RegisterPlacements<Shapes::Formula>("Formula", form);
  RegisterPlacements<Shapes::Compound>("Compound", form);
  RegisterPlacements<Shapes::PredicateCalledInsideGuard>("PredicateCalledInsideGuard", form);
  RegisterPlacements<Shapes::GuardInCalledFunction>("GuardInCalledFunction", form);
  RegisterPlacements<Switch>("Switch", form);
}

}  // namespace

#endif  // NUXEXP_BENCH_GUARD_PLACEMENTS_H_
