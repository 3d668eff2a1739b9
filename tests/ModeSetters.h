// The public setters, indexed by the mode each one makes current, for the
// tests and for the programs beside them that have no GoogleTest. In the
// library's namespace of the form under test: a program that compiles both
// forms has a table for each.
//   kPublicSetters[NUXExpRounding::MinusInfinityMode]();  // rounding down now
#ifndef NUXEXP_TESTS_MODE_SETTERS_H_
#define NUXEXP_TESTS_MODE_SETTERS_H_

#include "NUXExpRounding.h"

NUXEXP_BEGIN_NAMESPACE
inline void (*const kPublicSetters[4])() = {
    NUXExpRounding::SetNearestMode, NUXExpRounding::SetTowardZeroMode,
    NUXExpRounding::SetMinusInfinityMode, NUXExpRounding::SetPlusInfinityMode};
NUXEXP_END_NAMESPACE

#endif  // NUXEXP_TESTS_MODE_SETTERS_H_
