// The library's benchmarks on the mode-free back end, header-only: the
// thread's rounding field is the library's own. Every bound is rounded by
// error-free transformations from round-to-nearest, as on WebAssembly, or
// where the build targets AVX-512F (nuxexp_benchmarks_avx512f) by the
// instructions' embedded rounding, named "NUXExpStatic".
#define NUXEXP_HEADER_ONLY
#if !defined(NUXEXP_SOFT_ROUNDING)  // a mode-free build defines it already
#define NUXEXP_SOFT_ROUNDING 1
#endif
#include "NUXExpExport.h"
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
#define NUXEXP_BENCH_MODE "NUXExpStatic"
#else
#define NUXEXP_BENCH_MODE "NUXExpModeFree"
#endif
#include "ModeBenchmarks.h"
