// The library compiled header-only into a caller built with -O3 -ffast-math
// -march=native: every member inlined here, under these flags.
#include "HostileKernel.h"
#include "ModeSetters.h"

#if !defined(NUXEXP_HEADER_ONLY) || !defined(__FAST_MATH__)
#error "this kernel must be compiled header-only and with -ffast-math"
#endif

namespace nuxexp_hostile {

Outcome OperateHeaderOnly(char operation, Bounds x, Bounds y, int entryMode) {
  kPublicSetters[entryMode]();
  return Operate(operation, x, y);
}

}  // namespace nuxexp_hostile
