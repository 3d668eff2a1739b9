// Compiled into each shared library, header-only, with the entry point's
// name (PART_ENTRY) given by the build.
#include "NUXExpInterval.h"
#include "NUXExpRounding.h"
#include "parts.h"

#if !defined(NUXEXP_HEADER_ONLY) || !defined(NUXEXP_SOFT_ROUNDING)
#error "each part must be header-only, on the mode-free back end"
#endif

namespace {

void SwitchDown() { NUXExpRounding::SetMinusInfinityMode(); }

void UnderGuard(void (*body)()) {
  NUXExpRounding guard;
  body();
}

bool RoundsDown() { return NUXExpInterval(-1.0, -0x1p-53).Estimate() < -0.5; }

const Part kPart = {SwitchDown, UnderGuard, RoundsDown};

}  // namespace

const Part* PART_ENTRY() { return &kPart; }
