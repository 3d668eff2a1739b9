// Internal: the definition of the module marker, compiled into the shared
// library (src/NUXExpModuleMarker.cpp) or inline in header-only mode. It lets
// a loader or a build check confirm that this is the interval-arithmetic
// module of the exact-predicates framework.
#ifndef NUXEXP_INTERNAL_MODULE_MARKER_IMPL_H_
#define NUXEXP_INTERNAL_MODULE_MARKER_IMPL_H_

#include "../NUXExpExport.h"

NUXEXP_BEGIN_NAMESPACE

NUXEXP_MARKER_LINKAGE int VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic() { return 1; }

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_MODULE_MARKER_IMPL_H_
