// The library's benchmarks on the header-only form: every member compiled
// inline here, with this file's flags; and the exact stage's
// (ExactBenchmarks.h), measured on this form alone.
#define NUXEXP_HEADER_ONLY
#define NUXEXP_BENCH_MODE "NUXExpHeaderOnly"
#include "ModeBenchmarks.h"

#include "ExactBenchmarks.h"
