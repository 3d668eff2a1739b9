// Internal: the definitions of NUXExpInterval's rounded members, compiled
// into the shared library (src/NUXExpInterval.cpp) or inline in header-only
// mode.
#ifndef NUXEXP_INTERNAL_INTERVAL_IMPL_H_
#define NUXEXP_INTERNAL_INTERVAL_IMPL_H_

#include "../NUXExpInterval.h"
#include "NUXExpControlWord.h"
#include "NUXExpFpBarrier.h"
#include "NUXExpIntervalBounds.h"

NUXEXP_BEGIN_NAMESPACE

#if defined(NUXEXP_BUILDING_SHARED)
// The exported copies of the assignments that clients get defaulted.
NUXExpInterval& NUXExpInterval::operator=(const NUXExpInterval&) noexcept = default;
NUXExpInterval& NUXExpInterval::operator=(NUXExpInterval&&) noexcept = default;
#endif

NUXEXP_ROUNDED_INLINE double NUXExpInterval::Estimate() const {
  using namespace NUXExpPlatform;
  return MultiplyAtRunTime(AddAtRunTime(_Upper, _Lower), 0.5);
}

// Each operator: the mode made downward, the operands loaded, the bounds
// (NUXExpIntervalBounds.h) stored.
NUXEXP_ROUNDED_INLINE NUXExpInterval& NUXExpInterval::operator+=(const NUXExpInterval& y) {
  using namespace NUXExpIntervalDetail;
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const OperandBounds operands = BoundsOf(*this, y);
  StoreBounds(*this, SumOf(operands.x, operands.y, NUXExpPlatform::Surroundings::kAnywhere));
  return *this;
}

NUXEXP_ROUNDED_INLINE NUXExpInterval& NUXExpInterval::operator-=(const NUXExpInterval& y) {
  using namespace NUXExpIntervalDetail;
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const OperandBounds operands = BoundsOf(*this, y);
  StoreBounds(*this, DifferenceOf(operands.x, operands.y, NUXExpPlatform::Surroundings::kAnywhere));
  return *this;
}

NUXEXP_ROUNDED_INLINE NUXExpInterval& NUXExpInterval::operator*=(const NUXExpInterval& y) {
  using namespace NUXExpIntervalDetail;
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const OperandBounds operands = BoundsOf(*this, y);
  StoreBounds(*this, ProductOf(operands.x, operands.y, NUXExpPlatform::Surroundings::kAnywhere));
  return *this;
}

NUXEXP_ROUNDED_INLINE NUXExpInterval& NUXExpInterval::operator/=(const NUXExpInterval& y) {
  using namespace NUXExpIntervalDetail;
  NUXExpPlatform::MakeRoundingTowardMinusInfinity();
  const OperandBounds operands = BoundsOf(*this, y);
  StoreBounds(*this, QuotientOf(operands.x, operands.y, NUXExpPlatform::Surroundings::kAnywhere));
  return *this;
}

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_INTERVAL_IMPL_H_
