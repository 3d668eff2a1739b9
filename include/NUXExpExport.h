// Export markings of the NUXExpIntervalArithmetic shared library.
//
// The library is compiled with hidden visibility; only what carries
// NUXEXP_API is exported: the classes NUXExpInterval and NUXExpRounding
// (whole) and the module marker.
//
//   class NUXEXP_API NUXExpRounding { ... };
#ifndef NUXEXP_EXPORT_H_
#define NUXEXP_EXPORT_H_

#if defined(_WIN32)
#if defined(NUXEXP_BUILDING_LIBRARY)
#define NUXEXP_API __declspec(dllexport)
#else
#define NUXEXP_API __declspec(dllimport)
#endif
#else
#define NUXEXP_API __attribute__((visibility("default")))
#endif

// Members that clients may inline (they round nothing) are still part of the
// export table. Inside the library this marks them so that the compiler emits
// an out-of-line copy, which the class's default visibility then exports.
#if defined(NUXEXP_BUILDING_LIBRARY) && (defined(__GNUC__) || defined(__clang__))
#define NUXEXP_EMIT_IN_LIBRARY __attribute__((used))
#else
#define NUXEXP_EMIT_IN_LIBRARY
#endif

// The module marker: always answers 1, reads and writes nothing.
//   int ok = VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic();  // ok == 1
extern "C" NUXEXP_API int VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic();

#endif  // NUXEXP_EXPORT_H_
