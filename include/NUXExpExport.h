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

// The members that round nothing are defined in the headers, so that
// clients inline them, and still belong to the export table. The shared
// library's own build (NUXEXP_BUILDING_SHARED, set for that one target)
// compiles them as ordinary functions, the one form that a Windows DLL can
// export as well as an ELF library; everywhere else they are inline. Both
// forms are the same code.
#if defined(NUXEXP_BUILDING_SHARED)
#define NUXEXP_INLINE
#else
#define NUXEXP_INLINE inline
#endif

// The module marker: always answers 1, reads and writes nothing.
//   int ok = VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic();  // ok == 1
extern "C" NUXEXP_API int VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic();

#endif  // NUXEXP_EXPORT_H_
