// The library compiled header-only into a caller built with -O3 -ffast-math
// -march=native: every member inlined here, under these flags, and the
// filter's first pass with them.
#include <cstddef>
#include <utility>

#include "FilterFormulas.h"
#include "HostileKernel.h"
#include "ModeSetters.h"
#include "NUXExpFilter.h"

#if !defined(NUXEXP_HEADER_ONLY) || !defined(__FAST_MATH__)
#error "this kernel must be compiled header-only and with -ffast-math"
#endif

namespace nuxexp_hostile {

Outcome OperateHeaderOnly(char operation, Bounds x, Bounds y, int entryMode) {
  kPublicSetters[entryMode]();
  return Operate(operation, x, y);
}

namespace {

template <typename Formula, std::size_t... indices>
int SignAt(const Formula& formula, const double* arguments, std::index_sequence<indices...>) {
  return NUXExpFilter::Sign(formula, arguments[indices]...);
}

}  // namespace

FilterOutcome FilterSignHeaderOnly(int formula, const double* arguments, int entryMode) {
  using namespace nuxexp_filter;
  kPublicSetters[entryMode]();
  FilterOutcome outcome{NUXExpUndetermined, NUXExpPlatform::RoundingFieldByArithmetic(), 0};
  switch (formula) {
    case 0:
      outcome.sign = SignAt(kOrient2d, arguments, std::make_index_sequence<6>());
      break;
    case 1:
      outcome.sign = SignAt(kInCircle, arguments, std::make_index_sequence<8>());
      break;
    case 2:
      outcome.sign = SignAt(kOrient3d, arguments, std::make_index_sequence<12>());
      break;
    case 3:
      outcome.sign = SignAt(kInSphere, arguments, std::make_index_sequence<15>());
      break;
    default:
      outcome.sign = SignAt(kFourProducts, arguments, std::make_index_sequence<8>());
      break;
  }
  outcome.fieldAfter = NUXExpPlatform::RoundingFieldByArithmetic();
  return outcome;
}

}  // namespace nuxexp_hostile
