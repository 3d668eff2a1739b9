/// @file
/// @brief Export markings of the NUXExpIntervalArithmetic library, and the switch
/// between its two forms.
///
/// Compiled (the default): the classes NUXExpInterval and NUXExpRounding
/// (whole) and the module marker are exported from the shared library, which
/// is built with hidden visibility; only what carries NUXEXP_API is exported.
/// The static form of the compiled library defines NUXEXP_STATIC for itself
/// and its callers (its CMake target and pkg-config file pass it on).
///
///     class NUXEXP_API NUXExpRounding { ... };
///
/// Header-only: define NUXEXP_HEADER_ONLY before the first include (or link
/// the CMake target NUXMathExactPredicates::NUXExpIntervalArithmeticHeaderOnly)
/// and every member of both classes, and the marker, is compiled inline into
/// the caller. Nothing is linked, at build time or at run time.
///
///     #define NUXEXP_HEADER_ONLY
///     #include "NUXExpInterval.h"
///
/// Two more macros, defined by the caller before the first include (or by
/// the CMake options of the same names, which pass them on to every
/// consumer), choose the back end: NUXEXP_SOFT_ROUNDING the mode-free one,
/// a per-thread rounding field of the library's own (always on WebAssembly),
/// and NUXEXP_X87_ROUNDING, on x86-64, the x87 control word kept in step
/// with MXCSR (see below).
#ifndef NUXEXP_EXPORT_H_
#define NUXEXP_EXPORT_H_

// WebAssembly has no dynamic rounding mode: every operation rounds to
// nearest. There the library always uses its mode-free back end, which
// rounds by error-free transformations under a per-thread field of its own
// (NUXExpInternal/NUXExpModeFreeArithmetic.h); NUXEXP_SOFT_ROUNDING asks for
// it anywhere else.
#if defined(__wasm__) && !defined(NUXEXP_SOFT_ROUNDING)
#define NUXEXP_SOFT_ROUNDING 1
#endif

// Where the instructions name their own rounding direction, the mode-free
// back end rounds by them instead (NUXExpInternal/NUXExpStaticRounding.h):
// on x86-64 compiled for AVX-512F (-mavx512f, or -march= a processor that
// has it), and on RISC-V with the D extension.
#if defined(NUXEXP_SOFT_ROUNDING) &&                  \
    ((defined(__x86_64__) && defined(__AVX512F__)) || \
     (defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64))
#define NUXEXP_INTERNAL_STATIC_ROUNDING 1
#endif
// Elsewhere it rounds by error-free transformations
// (NUXExpInternal/NUXExpModeFreeArithmetic.h), whose rare cases stay out
// of line.
#if defined(NUXEXP_SOFT_ROUNDING) && !defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
#define NUXEXP_INTERNAL_ERROR_FREE_ROUNDING 1
#endif

// On x86-64 the library's rounding field is MXCSR's, the unit that rounds
// doubles there: the x87 control word stays as the caller left it.
// NUXEXP_X87_ROUNDING keeps the x87 field in step with it too, for callers
// who compute in long double inside a guard, or ask glibc's fegetround
// (which reads the x87 word); each guard then also gives the x87 unit back
// the field it had. Windows' _controlfp_s and the mode-free back end decide
// for themselves, and 32-bit x86 keeps both units in step always.
#if defined(NUXEXP_X87_ROUNDING) && defined(__x86_64__) && !defined(_WIN32) && \
    !defined(NUXEXP_SOFT_ROUNDING)
#define NUXEXP_INTERNAL_X87_ROUNDING 1
#endif

#if defined(NUXEXP_HEADER_ONLY) && defined(NUXEXP_BUILDING_SHARED)
#error "NUXEXP_HEADER_ONLY cannot be defined while building the shared library"
#endif

#if defined(NUXEXP_HEADER_ONLY)
// Header-only classes live in an inline namespace. Callers still write
// NUXExpInterval, but the symbols are NUXExpHeaderOnly::NUXExpInterval and
// so on, distinct from the shared library's: a program that compiles one
// translation unit header-only and links another against the library gets
// two separate copies that never bind to each other. Where an interval
// crosses between the two (a function of the one taking the other's
// NUXExpInterval), the names differ and the program fails to link.
// The mode-free back end's header-only classes have a namespace of their
// own again: a program may compile both back ends (the benchmarks do). So
// has its form that rounds by the instructions, whose code runs only where
// the processor has them: a translation unit compiled without -mavx512f
// never binds to it. And so has the form that keeps the x87 word in step:
// its inline switch writes another register, and its guard holds one more
// field.
//
// Below that namespace, code compiled for more of x86's instructions than
// the baseline has a namespace of its own: a program may compile one file
// with -march=haswell and another for plain x86-64, calling the first only
// where the processor has the instructions, and the linker keeps one copy
// of each inline function that is not inlined everywhere. Bound to a copy
// in AVX's encoding, the baseline path would die of an illegal instruction
// on a processor without it. The name holds the SIMD level (each implies
// those below it) and the extensions that do not imply one another:
//   NUXExpIsa<level><FMA><BMI>, level 1 SSE3 ... 7 AVX-512F
// A baseline build keeps the plain names.
#if defined(__AVX512F__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 7
#elif defined(__AVX2__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 6
#elif defined(__AVX__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 5
#elif defined(__SSE4_2__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 4
#elif defined(__SSE4_1__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 3
#elif defined(__SSSE3__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 2
#elif defined(__SSE3__)
#define NUXEXP_INTERNAL_SIMD_LEVEL 1
#else
#define NUXEXP_INTERNAL_SIMD_LEVEL 0
#endif
#if defined(__FMA__)
#define NUXEXP_INTERNAL_FMA_LEVEL 1
#else
#define NUXEXP_INTERNAL_FMA_LEVEL 0
#endif
#if defined(__BMI2__)
#define NUXEXP_INTERNAL_BMI_LEVEL 2
#elif defined(__BMI__) || defined(__LZCNT__) || defined(__POPCNT__)
#define NUXEXP_INTERNAL_BMI_LEVEL 1
#else
#define NUXEXP_INTERNAL_BMI_LEVEL 0
#endif
#define NUXEXP_INTERNAL_ISA_NAME(simd, fma, bmi) NUXExpIsa##simd##fma##bmi
#define NUXEXP_INTERNAL_ISA_NAMESPACE(simd, fma, bmi) \
  inline namespace NUXEXP_INTERNAL_ISA_NAME(simd, fma, bmi) {
#if NUXEXP_INTERNAL_SIMD_LEVEL + NUXEXP_INTERNAL_FMA_LEVEL + NUXEXP_INTERNAL_BMI_LEVEL > 0
#define NUXEXP_INTERNAL_BEGIN_ISA_NAMESPACE                                            \
  NUXEXP_INTERNAL_ISA_NAMESPACE(NUXEXP_INTERNAL_SIMD_LEVEL, NUXEXP_INTERNAL_FMA_LEVEL, \
                                NUXEXP_INTERNAL_BMI_LEVEL)
#define NUXEXP_INTERNAL_END_ISA_NAMESPACE }
#else
#define NUXEXP_INTERNAL_BEGIN_ISA_NAMESPACE
#define NUXEXP_INTERNAL_END_ISA_NAMESPACE
#endif
#if defined(NUXEXP_INTERNAL_STATIC_ROUNDING)
#define NUXEXP_BEGIN_NAMESPACE                      \
  inline namespace NUXExpHeaderOnlyStaticRounding { \
  NUXEXP_INTERNAL_BEGIN_ISA_NAMESPACE
#elif defined(NUXEXP_SOFT_ROUNDING)
#define NUXEXP_BEGIN_NAMESPACE                \
  inline namespace NUXExpHeaderOnlyModeFree { \
  NUXEXP_INTERNAL_BEGIN_ISA_NAMESPACE
#elif defined(NUXEXP_INTERNAL_X87_ROUNDING)
#define NUXEXP_BEGIN_NAMESPACE                   \
  inline namespace NUXExpHeaderOnlyX87Rounding { \
  NUXEXP_INTERNAL_BEGIN_ISA_NAMESPACE
#else
#define NUXEXP_BEGIN_NAMESPACE        \
  inline namespace NUXExpHeaderOnly { \
  NUXEXP_INTERNAL_BEGIN_ISA_NAMESPACE
#endif
#define NUXEXP_END_NAMESPACE        \
  NUXEXP_INTERNAL_END_ISA_NAMESPACE \
  }
#define NUXEXP_API
#define NUXEXP_MARKER_LINKAGE inline
// Members that round are defined in NUXExpInternal/ and compiled here,
// always inline: the product and the quotient are larger than an inliner
// likes, and a call would put both operands through memory again.
#define NUXEXP_ROUNDED_INLINE inline __attribute__((always_inline))
#else
#if defined(NUXEXP_SOFT_ROUNDING)
// The compiled form of the mode-free back end: its symbols carry a
// namespace of their own too, so that a client compiled for the hardware
// back end (without NUXEXP_SOFT_ROUNDING) fails to link against it instead
// of inlining Square and Sqrt that round by a mode the library never reads.
#define NUXEXP_BEGIN_NAMESPACE inline namespace NUXExpCompiledModeFree {
#define NUXEXP_END_NAMESPACE }
#else
#define NUXEXP_BEGIN_NAMESPACE
#define NUXEXP_END_NAMESPACE
#endif
#if defined(NUXEXP_STATIC)
// The static library (BUILD_SHARED_LIBS=OFF, and always on WebAssembly):
// linked into the caller, it has nothing to export or import, and its
// members stay out of the dynamic symbol table of whatever links it.
#define NUXEXP_API
#elif defined(_WIN32)
#if defined(NUXEXP_BUILDING_LIBRARY)
#define NUXEXP_API __declspec(dllexport)
#else
#define NUXEXP_API __declspec(dllimport)
#endif
#else
#define NUXEXP_API __attribute__((visibility("default")))
#endif
#define NUXEXP_MARKER_LINKAGE extern "C"
// Members that round are compiled once, into the shared library.
#define NUXEXP_ROUNDED_INLINE
#endif

/// @def NUXEXP_BEGIN_NAMESPACE
/// Opens the namespace of the form and back end this translation unit is
/// compiled for (see above); NUXEXP_END_NAMESPACE closes it. Empty in the
/// compiled form of the hardware back end. Your own inline functions that use
/// intervals but take only doubles, compiled in both forms, keep a body per
/// form inside them (examples/IntervalFilters.h):
///
///     NUXEXP_BEGIN_NAMESPACE
///     inline NUXExpSign_t Orient2dIntervalSign(Point a, Point b, Point c) { ... }
///     NUXEXP_END_NAMESPACE
///
/// @def NUXEXP_END_NAMESPACE
/// Closes what NUXEXP_BEGIN_NAMESPACE opened.
///
/// @def NUXEXP_API
/// Exports a class or function from the shared library (dllexport while
/// building it, dllimport for its clients on Windows; default visibility
/// elsewhere); empty in the header-only form.
///
/// @def NUXEXP_MARKER_LINKAGE
/// The module marker's linkage: extern "C" in the shared library, so that
/// it is exported under its plain name; inline in the header-only form.
///
/// @def NUXEXP_ROUNDED_INLINE
/// Marks the definitions of the members that round: empty where they are
/// compiled once into the shared library, always inline in the header-only
/// form.
///
/// @def NUXEXP_INLINE
/// Marks the definitions of the members that round nothing: inline for
/// every client, ordinary functions in the shared library's own build, which
/// exports them.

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

NUXEXP_BEGIN_NAMESPACE

/// The module marker: always answers 1, reads and writes nothing. Exported
/// under this plain name from the shared library; an ordinary inline
/// function of the inline namespace in header-only mode.
///
///     int ok = VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic();  // ok == 1
NUXEXP_MARKER_LINKAGE NUXEXP_API int VERLANDE_TEV2_INTERNAL_NUXExpIntervalArithmetic();

NUXEXP_END_NAMESPACE

#if defined(NUXEXP_HEADER_ONLY)
#include "NUXExpInternal/NUXExpModuleMarkerImpl.h"
#endif

#endif  // NUXEXP_EXPORT_H_
