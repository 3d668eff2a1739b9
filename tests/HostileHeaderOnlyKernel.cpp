// The library compiled header-only into a caller built with -O3 -ffast-math
// -march=native: every member inlined here, under these flags, and the
// filter's first pass and the exact stage's expansions with them.
#include <cstddef>
#include <utility>

#include "FilterFormulas.h"
#include "HostileKernel.h"
#include "ModeSetters.h"
#include "NUXExpExact.h"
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
void DecideAt(const Formula& formula, const double* arguments, std::index_sequence<indices...>,
              FilterOutcome& outcome) {
  outcome.sign = NUXExpFilter::Sign(formula, arguments[indices]...);
  outcome.fieldAfter = NUXExpPlatform::RoundingFieldByArithmetic();
  outcome.exactStage = NUXExpExact::Sign(formula, arguments[indices]...);
}

}  // namespace

FilterOutcome FilterSignHeaderOnly(int formula, const double* arguments, int entryMode) {
  using namespace nuxexp_filter;
  kPublicSetters[entryMode]();
  FilterOutcome outcome{NUXExpUndetermined, NUXExpPlatform::RoundingFieldByArithmetic(), 0,
                        NUXExpUndetermined};
  switch (formula) {
    case 0:
      DecideAt(kOrient2d, arguments, std::make_index_sequence<6>(), outcome);
      break;
    case 1:
      DecideAt(kInCircle, arguments, std::make_index_sequence<8>(), outcome);
      break;
    case 2:
      DecideAt(kOrient3d, arguments, std::make_index_sequence<12>(), outcome);
      break;
    case 3:
      DecideAt(kInSphere, arguments, std::make_index_sequence<15>(), outcome);
      break;
    default:
      DecideAt(kFourProducts, arguments, std::make_index_sequence<8>(), outcome);
      break;
  }
  if (NUXExpPlatform::RoundingFieldByArithmetic() != outcome.fieldAfter) outcome.fieldAfter = ~0u;
  return outcome;
}

}  // namespace nuxexp_hostile
