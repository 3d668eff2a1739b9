#include "NUXExpRounding.h"

#include <cstdio>

#include "NUXExpControlWord.h"

namespace {

// The field constants: <float.h>'s macros on Windows, the platform layer's
// own constants elsewhere.
using namespace NUXExpPlatform;

// The tables below are indexed by field >> 8.
static_assert(_RC_NEAR == 0x000 && _RC_DOWN == 0x100 && _RC_UP == 0x200 && _RC_CHOP == 0x300,
              "the rounding field must have its usual four values");

// Field to mode. The mode numbers do not follow the field: 0x100 is mode 2,
// 0x300 is mode 1. A mode read and later written back must restore the same
// field, so reading and writing go through these two tables only.
constexpr NUXExpRounding::RoundingMode kModeOfField[4] = {
    NUXExpRounding::NearestMode,        // _RC_NEAR
    NUXExpRounding::MinusInfinityMode,  // _RC_DOWN
    NUXExpRounding::PlusInfinityMode,   // _RC_UP
    NUXExpRounding::TowardZeroMode,     // _RC_CHOP
};

// Mode to field, indexed by mode.
constexpr unsigned int kFieldOfMode[4] = {
    _RC_NEAR,  // NearestMode
    _RC_CHOP,  // TowardZeroMode
    _RC_DOWN,  // MinusInfinityMode
    _RC_UP,    // PlusInfinityMode
};

// What the checks print on standard error for the field in force.
constexpr const char* kDescriptionOfField[4] = {
    " =============== > round to nearest representable number !!!\n",
    " =============== > round toward minus infinity !!!\n",
    " =============== > round toward plus infinity !!!\n",
    " =============== > round toward zero !!!\n",
};

unsigned int FieldInForce() {
  unsigned int word = 0;
  NUXExpPlatform::ControlFloatingPoint(&word, 0, 0);
  return word & _MCW_RC;
}

void PutFieldInForce(unsigned int field) {
  unsigned int ignored = 0;
  NUXExpPlatform::ControlFloatingPoint(&ignored, field, _MCW_RC);
}

void ReportUnlessField(unsigned int accepted, const char* header) {
  const unsigned int field = FieldInForce();
  if (field == accepted) return;
  std::fputs(header, stdout);
  std::fputs(kDescriptionOfField[field >> 8], stderr);
  std::fflush(stdout);
}

}  // namespace

NUXExpRounding::RoundingMode NUXExpRounding::_GetRoundingMode() {
  return kModeOfField[FieldInForce() >> 8];
}

void NUXExpRounding::_SetNearestMode() { PutFieldInForce(kFieldOfMode[NearestMode]); }
void NUXExpRounding::_SetTowardZeroMode() { PutFieldInForce(kFieldOfMode[TowardZeroMode]); }
void NUXExpRounding::_SetMinusInfinityMode() { PutFieldInForce(kFieldOfMode[MinusInfinityMode]); }
void NUXExpRounding::_SetPlusInfinityMode() { PutFieldInForce(kFieldOfMode[PlusInfinityMode]); }

void NUXExpRounding::SetNearestMode() {
  if (_GetRoundingMode() != NearestMode) _SetNearestMode();
}
void NUXExpRounding::SetTowardZeroMode() {
  if (_GetRoundingMode() != TowardZeroMode) _SetTowardZeroMode();
}
void NUXExpRounding::SetMinusInfinityMode() {
  if (_GetRoundingMode() != MinusInfinityMode) _SetMinusInfinityMode();
}
void NUXExpRounding::SetPlusInfinityMode() {
  if (_GetRoundingMode() != PlusInfinityMode) _SetPlusInfinityMode();
}

NUXExpRounding::NUXExpRounding() : _OriginalMode(_GetRoundingMode()) {}

NUXExpRounding::NUXExpRounding(const NUXExpRounding& other) : _OriginalMode(other._OriginalMode) {}

NUXExpRounding::~NUXExpRounding() { ResetOriginalMode(); }

NUXExpRounding& NUXExpRounding::operator=(const NUXExpRounding& other) {
  _OriginalMode = other._OriginalMode;
  return *this;
}

void NUXExpRounding::ResetOriginalMode() {
  if (_GetRoundingMode() != _OriginalMode) PutFieldInForce(kFieldOfMode[_OriginalMode]);
}

void NUXExpRounding::CheckRoundingForInterval() {
  ReportUnlessField(_RC_DOWN, "Bad current rounding mode in Interval Predicate");
}

void NUXExpRounding::CheckRoundingForRational() {
  ReportUnlessField(_RC_NEAR, "Bad current rounding mode in Rational Predicate");
}
