// The library's benchmarks on the mode-free back end, header-only: the
// thread's rounding field is the library's own, and every bound is rounded
// by error-free transformations from round-to-nearest, as on WebAssembly.
#define NUXEXP_HEADER_ONLY
#if !defined(NUXEXP_SOFT_ROUNDING)  // a mode-free build defines it already
#define NUXEXP_SOFT_ROUNDING 1
#endif
#define NUXEXP_BENCH_MODE "NUXExpModeFree"
#include "ModeBenchmarks.h"
