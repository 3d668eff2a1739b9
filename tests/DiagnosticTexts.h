// What the two rounding checks print, for the tests that compare it: the
// header on standard output and, on standard error, the description of the
// mode in force, indexed by mode.
#ifndef NUXEXP_TESTS_DIAGNOSTIC_TEXTS_H_
#define NUXEXP_TESTS_DIAGNOSTIC_TEXTS_H_

constexpr const char kIntervalHeader[] = "Bad current rounding mode in Interval Predicate";
constexpr const char kRationalHeader[] = "Bad current rounding mode in Rational Predicate";

constexpr const char* kDescriptionOfMode[4] = {
    " =============== > round to nearest representable number !!!\n",
    " =============== > round toward zero !!!\n",
    " =============== > round toward minus infinity !!!\n",
    " =============== > round toward plus infinity !!!\n",
};

#endif  // NUXEXP_TESTS_DIAGNOSTIC_TEXTS_H_
