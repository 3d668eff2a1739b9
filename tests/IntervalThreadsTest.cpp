// Interval work on many threads at once, each entering from its own mode:
// every result must equal the single-thread result, and every thread must
// end in the mode it chose.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "RoundingTestSupport.h"

namespace {

struct Step {
  NUXExpInterval x, y;
  int op;  // 0 +=, 1 -=, 2 *=, 3 /=
};

std::vector<Step> Steps(int count) {
  std::uint64_t state = 99;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * 0x1p-53 * 4.0 - 2.0;  // [-2, 2)
  };
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i) {
    double a = next(), b = next(), c = next(), d = next();
    if (a > b) std::swap(a, b);
    if (c > d) std::swap(c, d);
    const int op = i % 4;
    if (op == 3 && c <= 0 && d >= 0) c = d + 0.5;  // a divisor without zero
    steps.push_back({NUXExpInterval(a, b), NUXExpInterval(c, d), op});
  }
  return steps;
}

NUXExpInterval Apply(const Step& step) {
  NUXExpInterval x = step.x;
  switch (step.op) {
    case 0:
      x += step.y;
      break;
    case 1:
      x -= step.y;
      break;
    case 2:
      x *= step.y;
      break;
    default:
      x /= step.y;
      break;
  }
  return x;
}

using IntervalThreadsTest = RoundingModeTest;

TEST_F(IntervalThreadsTest, ManyThreadsInDifferentModesAgreeWithOneThread) {
  constexpr int kThreads = 8;
  constexpr int kSteps = 100000;
  const std::vector<Step> steps = Steps(kSteps);
  std::vector<NUXExpInterval> reference;
  {
    NUXExpRounding guard;
    for (const Step& step : steps) reference.push_back(Apply(step));
  }
  std::atomic<long> wrongResults{0}, wrongModes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, entry = kAllModes[t % 4]] {
      SetModeDirectly(entry);
      for (int i = 0; i < kSteps; ++i) {
        NUXExpInterval result;
        {
          // Each step from the thread's own mode: the operator switches,
          // the guard switches back.
          NUXExpRounding guard;
          result = Apply(steps[i]);
          if (ModeInForce() != NUXExpRounding::MinusInfinityMode) ++wrongModes;
        }
        if (Bits(result.LowerBound()) != Bits(reference[i].LowerBound()) ||
            Bits(result.UpperBound()) != Bits(reference[i].UpperBound())) {
          ++wrongResults;
        }
        if (ModeInForce() != entry) ++wrongModes;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrongResults.load(), 0);
  EXPECT_EQ(wrongModes.load(), 0);
  EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode) << "another thread changed this one";
}

}  // namespace
