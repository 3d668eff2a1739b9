// Queries in the demo's syntax with subnormal coordinates, or with products
// and determinants below the least normal double: what a caller whose flush
// bits are set reads as zero. Shared by the tests of the predicates and of
// the program.
#ifndef NUXEXP_TESTS_DEMO_SUBNORMAL_QUERIES_H_
#define NUXEXP_TESTS_DEMO_SUBNORMAL_QUERIES_H_

inline constexpr const char* kDemoSubnormalQueries =
    "orient 0 0 1e-310 0 0 1e-310\n"
    "orient 0 0 4.9e-324 4.9e-324 1 1\n"
    "orient 0 0 1e-160 1e-160 1e-160 1.0000000000000002e-160\n"
    "orient 1 1 2 2 3 3.0000000000000004\n"
    "incircle 1e-308 0 0 1e-308 -1e-308 0 0 -9.9999999999999e-309\n"
    "incircle 1e-160 0 0 1e-160 -1e-160 0 0 5e-324\n"
    "orient3d 0 0 0 1 0 0 0 1 0 0.3 0.7 4.9e-324\n"
    "orient3d 0 0 0 1e-100 0 0 0 1e-100 0 0 0 -1e-110\n"
    "insphere 0 0 0 1e-80 0 0 0 1e-80 0 0 0 -1e-80 2.5e-81 2.5e-81 -2.5e-81\n";

#endif  // NUXEXP_TESTS_DEMO_SUBNORMAL_QUERIES_H_
