// NUXExpExact::Sign allocates nothing, not even where its expansions
// decide: this program counts every call of the global operator new, and
// the four predicates on exact degeneracies that no double holds (the
// filter and the double-double leave them to the expansions) must not
// call it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "FilterFormulas.h"
#include "NUXExpExact.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Out of line, so that no compiler pairs the inlined free with an operator
// new that it takes for another allocator (-Wmismatched-new-delete).
__attribute__((noinline)) void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  std::abort();  // no exceptions on every target: out of memory ends the test
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace nuxexp_filter;

// A value the optimizer cannot see, so that nothing folds at compile time.
double Opaque(double x) {
  __asm__ volatile("" : "+m"(x));
  return x;
}

// Points with the same coordinates permuted and negated lie on one sphere
// (and circle) about the origin exactly, and three with equal coordinates
// on one line: exactly degenerate, with products that no double holds.
TEST(ExactStageAllocation, TheFourPredicatesOnDegeneraciesAllocateNothing) {
  const double x = Opaque(0.1), y = Opaque(0.7), z = Opaque(0.3);
  struct Case {
    const char* name;
    NUXExpSign_t filter, exact;
  };
  const long before = allocations.load();
  const Case cases[] = {
      {"orient2d", NUXExpFilter::Sign(kOrient2d, x, x, y, y, z, z),
       NUXExpExact::Sign(kOrient2d, x, x, y, y, z, z)},
      {"incircle", NUXExpFilter::Sign(kInCircle, x, y, y, x, -x, y, y, -x),
       NUXExpExact::Sign(kInCircle, x, y, y, x, -x, y, y, -x)},
      {"orient3d", NUXExpFilter::Sign(kOrient3d, x, x, x, y, y, y, z, z, z, x, y, z),
       NUXExpExact::Sign(kOrient3d, x, x, x, y, y, y, z, z, z, x, y, z)},
      {"insphere", NUXExpFilter::Sign(kInSphere, x, y, z, y, z, x, z, x, y, -x, y, z, y, -z, x),
       NUXExpExact::Sign(kInSphere, x, y, z, y, z, x, z, x, y, -x, y, z, y, -z, x)},
  };
  const long during = allocations.load() - before;
  EXPECT_EQ(during, 0) << "allocations during the calls";
  for (const Case& c : cases) {
    EXPECT_EQ(c.filter, NUXExpUndetermined) << c.name << ": the filter decides it";
    EXPECT_EQ(c.exact, NUXExpZero) << c.name;
  }
}

}  // namespace
