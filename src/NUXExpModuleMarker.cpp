// The module marker: lets a loader or a build check confirm that this is the
// interval-arithmetic module of the exact-predicates framework.
#include "NUXExpExport.h"

extern "C" int VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic() { return 1; }
