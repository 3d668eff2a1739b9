// The guard object: captures the mode when made, puts it back when
// destroyed or asked to, wherever it lives.
#include <array>
#include <memory>
#if !defined(__wasm__)
#include <thread>
#endif

#include "RoundingTestSupport.h"

namespace {

using RoundingGuardTest = RoundingModeTest;

// Each scenario runs from NearestMode and checks its own steps; the table
// says which mode must be in force once every guard of it is gone.
struct GuardScenario {
  const char* name;
  void (*run)();
  Mode modeAfter;
};

void CaptureAndRestore() {
  NUXExpRounding guard;
  NUXExpRounding::SetMinusInfinityMode();
}

// Each guard gives back what held when it was made, not the mode the scenario began with: nearest
// for `outer`, upward for `inner`. Guards must therefore be destroyed in the reverse order of
// their making, as scopes do.
void NestedGuards() {
  NUXExpRounding outer;
  NUXExpRounding::SetPlusInfinityMode();
  {
    NUXExpRounding inner;
    EXPECT_EQ(NUXExpRoundingTestPeer::CapturedMode(inner), NUXExpRounding::PlusInfinityMode);
    NUXExpRounding::SetMinusInfinityMode();
  }
  EXPECT_EQ(ModeInForce(), NUXExpRounding::PlusInfinityMode);
}

void CopyCarriesTheSourceCapture() {
  NUXExpRounding original;  // NearestMode
  NUXExpRounding::SetPlusInfinityMode();
  NUXExpRounding copy(original);  // made under PlusInfinityMode
  EXPECT_EQ(NUXExpRoundingTestPeer::CapturedMode(copy), NUXExpRounding::NearestMode);
  // A third mode, neither the captured one nor the one the copy was made under, so that the reset
  // has a visible effect.
  NUXExpRounding::SetTowardZeroMode();
  copy.ResetOriginalMode();
  EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode);
  // Moves away from nearest again, so that the destructors have something to restore. `copy` goes
  // first, then `original`, and both hold nearest.
  NUXExpRounding::SetTowardZeroMode();
}

void AssignmentTakesTheSourceCapture() {
  NUXExpRounding target;  // NearestMode
  NUXExpRounding::SetPlusInfinityMode();
  {
    NUXExpRounding source;  // PlusInfinityMode
    // Differs from both captures, nearest in `target` and upward in `source`, so an assignment
    // that wrote either one to the control state would show in the check of the mode below.
    NUXExpRounding::SetMinusInfinityMode();
    NUXExpRounding& assigned = (target = source);
    EXPECT_EQ(&assigned, &target);
    EXPECT_EQ(ModeInForce(), NUXExpRounding::MinusInfinityMode) << "assignment wrote the mode";
    target.ResetOriginalMode();
    EXPECT_EQ(ModeInForce(), NUXExpRounding::PlusInfinityMode);
  }
  // The last guard destroyed, `target`, now restores PlusInfinityMode; the
  // scenario ends with the harness putting NearestMode back.
}

void RepeatedResetIsHarmless() {
  NUXExpRounding guard;
  NUXExpRounding::SetTowardZeroMode();
  guard.ResetOriginalMode();
  // The first reset does not use up the capture: this one finds nearest already in force and must
  // leave it so.
  guard.ResetOriginalMode();
  EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode);
  // The destructor must still restore after explicit resets, which the table's expected nearest
  // mode confirms once the scenario returns.
  NUXExpRounding::SetPlusInfinityMode();
}

void IntervalWorkInsideTheScope() {
  NUXExpRounding guard;
  NUXExpInterval t(Opaque(1.0)), u(Opaque(0.5));
  t -= u;
  // The subtraction switched to downward by itself and left that mode in force on return. Going
  // back to nearest is the guard's work, not the operator's.
  EXPECT_EQ(ModeInForce(), NUXExpRounding::MinusInfinityMode);
  t *= t;
  t /= u;
  EXPECT_EQ(ModeInForce(), NUXExpRounding::MinusInfinityMode);
}

void GuardOnTheHeap() {
  auto guard = std::make_unique<NUXExpRounding>();
  NUXExpRounding::SetPlusInfinityMode();
  guard.reset();
}

void GuardsInArrays() {
  // All three elements capture nearest here, and `heap.reset()` destroys each of them through
  // `delete[]`.
  std::unique_ptr<NUXExpRounding[]> heap(new NUXExpRounding[3]);
  NUXExpRounding::SetTowardZeroMode();
  {
    std::array<NUXExpRounding, 2> stack;  // capture TowardZeroMode
    NUXExpRounding::SetMinusInfinityMode();
  }
  EXPECT_EQ(ModeInForce(), NUXExpRounding::TowardZeroMode);
  heap.reset();
}

void DestroyedThroughABasePointerLikeAnyPolymorphicObject() {
  NUXExpRounding* guard = new NUXExpRounding;
  NUXExpRounding::SetMinusInfinityMode();
  EXPECT_NE(dynamic_cast<NUXExpRounding*>(guard), nullptr);
  EXPECT_EQ(typeid(*guard), typeid(NUXExpRounding));
  delete guard;
}

TEST_F(RoundingGuardTest, Scenarios) {
  const GuardScenario scenarios[] = {
      {"capture and restore", CaptureAndRestore, NUXExpRounding::NearestMode},
      {"nested guards", NestedGuards, NUXExpRounding::NearestMode},
      {"copy carries the source's capture", CopyCarriesTheSourceCapture,
       NUXExpRounding::NearestMode},
      {"a = b takes b's capture", AssignmentTakesTheSourceCapture,
       NUXExpRounding::PlusInfinityMode},
      {"repeated reset", RepeatedResetIsHarmless, NUXExpRounding::NearestMode},
      {"interval work inside the scope", IntervalWorkInsideTheScope, NUXExpRounding::NearestMode},
      {"guard on the heap", GuardOnTheHeap, NUXExpRounding::NearestMode},
      {"guards in arrays", GuardsInArrays, NUXExpRounding::NearestMode},
      {"typeid and dynamic_cast", DestroyedThroughABasePointerLikeAnyPolymorphicObject,
       NUXExpRounding::NearestMode},
  };
  for (const GuardScenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // A scenario may end in another mode, as the assignment one does with upward; without this
    // line the guards of the next would capture that instead of nearest.
    SetModeDirectly(NUXExpRounding::NearestMode);
    scenario.run();
    // Read after `run` has returned, when the scenario's local guards are gone and their
    // destructors have had their effect.
    EXPECT_EQ(ModeInForce(), scenario.modeAfter) << ModeName(ModeInForce());
  }
  SetModeDirectly(NUXExpRounding::NearestMode);
}

TEST_F(RoundingGuardTest, CapturesEachModeAndWritesNothing) {
  for (Mode mode : kAllModes) {
    SetModeDirectly(mode);
    const ControlState before = ReadControlState();
    {
      NUXExpRounding guard;
      EXPECT_EQ(NUXExpRoundingTestPeer::CapturedMode(guard), mode);
      // The whole control state is compared, not just the mode: here after construction, and below
      // after a destructor that finds its captured mode still in force.
      EXPECT_EQ(ReadControlState(), before);
    }
    EXPECT_EQ(ReadControlState(), before) << ModeName(mode);
  }
  SetModeDirectly(NUXExpRounding::NearestMode);
}

#if !defined(__wasm__)  // no threads on WebAssembly (WASI, Emscripten without -pthread)
// The mode is per thread: work on one thread leaves another's mode alone.
TEST_F(RoundingGuardTest, IntervalWorkOnAnotherThreadLeavesThisThreadAlone) {
  NUXExpRounding guard;
  NUXExpRounding::SetPlusInfinityMode();
  // Starts at a value other than the expected downward, so a worker that never stored its reading
  // fails the test.
  Mode seenThere = NUXExpRounding::NearestMode;
  std::thread worker([&seenThere] {
    // A new thread can start with the rounding mode of the thread that created it, upward here, so
    // the worker sets its own starting point.
    SetModeDirectly(NUXExpRounding::NearestMode);
    NUXExpRounding workerGuard;
    NUXExpInterval x(Opaque(0.1));
    x += NUXExpInterval(Opaque(0.2));
    // Must be read while `workerGuard` is alive; its destructor puts nearest back at the end of
    // the lambda.
    seenThere = ModeInForce();
  });
  worker.join();
  EXPECT_EQ(seenThere, NUXExpRounding::MinusInfinityMode);
  EXPECT_EQ(ModeInForce(), NUXExpRounding::PlusInfinityMode);
}

// A guard records no thread: it restores on whichever thread destroys it.
TEST_F(RoundingGuardTest, RestoresTheModeOfTheThreadThatDestroysIt) {
  std::unique_ptr<NUXExpRounding> guard;
  std::thread maker([&guard] {
    SetModeDirectly(NUXExpRounding::TowardZeroMode);
    // The guard captures toward zero on this thread and outlives it, since the pointer belongs to
    // the test's own scope. Each `join` completes before the next thread or the test uses the
    // pointer, so no lock is needed.
    guard = std::make_unique<NUXExpRounding>();
  });
  maker.join();
  Mode afterDestruction = NUXExpRounding::NearestMode;
  std::thread destroyer([&guard, &afterDestruction] {
    // Differs from the captured toward zero, so only the guard's destructor can account for the
    // mode read after `guard.reset()`.
    SetModeDirectly(NUXExpRounding::NearestMode);
    guard.reset();
    afterDestruction = ModeInForce();
  });
  destroyer.join();
  EXPECT_EQ(afterDestruction, NUXExpRounding::TowardZeroMode);
  EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode) << "the main thread was touched";
}
#endif

}  // namespace
