// Internal: the calling thread's rounding-control field, reached through one
// function with the contract of the C runtime's _controlfp_s.
//
// The field is two bits, selected by _MCW_RC:
//   _RC_NEAR 0x000   to nearest
//   _RC_DOWN 0x100   toward minus infinity
//   _RC_UP   0x200   toward plus infinity
//   _RC_CHOP 0x300   toward zero
// Nothing here is exported: the library is built with hidden visibility,
// and header-only callers compile it into their own code.
#ifndef NUXEXP_INTERNAL_CONTROL_WORD_H_
#define NUXEXP_INTERNAL_CONTROL_WORD_H_

#include "NUXExpFpBarrier.h"

// Where the field is. The mode-free back end keeps its own, per thread (see
// NUXExpModeFreeArithmetic.h); otherwise it is the hardware's, written
// through Windows' _controlfp_s, MXCSR on x86-64 (and the x87 control word
// with it on 32-bit x86, or where NUXEXP_X87_ROUNDING asks), or <cfenv> on
// the targets whose fesetround is known to reach the unit that
// rounds doubles. A <cfenv> of another target may answer success and change
// nothing (Emscripten's does), and every bound would silently be rounded
// to nearest: such a target must say which back end it wants.
#if defined(NUXEXP_SOFT_ROUNDING)
#if defined(_WIN32)
#error "NUXEXP_SOFT_ROUNDING is not supported for Windows builds"
#endif
#if !defined(NDEBUG)
#include <cstdio>  // the debug builds' message on a wrong hardware mode
#include <cstdlib>
#endif
#elif defined(_WIN32)
#include <float.h>  // _controlfp_s and the field constants
#elif defined(__x86_64__) || defined(__i386__)
// MXCSR's intrinsics, included below for every back end.
#elif defined(__aarch64__) || defined(__powerpc64__) || defined(__s390x__) || \
    (defined(__riscv) && defined(__riscv_flen) && __riscv_flen >= 64)
#include <cfenv>
#else
#error \
    "NUXExpIntervalArithmetic does not know that fesetround rounds doubles on this target; define NUXEXP_SOFT_ROUNDING for the mode-free back end"
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>  // MXCSR, whose flush bits every back end on x86 meets
#endif

NUXEXP_BEGIN_NAMESPACE

namespace NUXExpPlatform {

#if !defined(_WIN32)
// Windows' <float.h> defines these; elsewhere they are the library's own.
inline constexpr unsigned int _MCW_RC = 0x300;
inline constexpr unsigned int _RC_NEAR = 0x000;
inline constexpr unsigned int _RC_DOWN = 0x100;
inline constexpr unsigned int _RC_UP = 0x200;
inline constexpr unsigned int _RC_CHOP = 0x300;
#endif

#if defined(NUXEXP_COUNT_CONTROL_ACCESS)
// Test-only seam: the white-box tests define these and count every read and
// write of the control state made by the library's own code. The x87 word
// that NUXEXP_X87_ROUNDING keeps in step is not counted: it follows the
// field that is.
extern thread_local unsigned long controlReads;
extern thread_local unsigned long controlWrites;
inline void NoteControlRead() { ++controlReads; }
inline void NoteControlWrite() { ++controlWrites; }
#else
inline void NoteControlRead() {}
inline void NoteControlWrite() {}
#endif

// Which way doubles round, asked of the arithmetic itself, so the answer is
// that of the unit that really rounds doubles (MXCSR on x86-64, FPCR on
// aarch64, FPSCR on POWER, FPC on IBM Z), also when other code changed it
// through that unit alone. Two additions with operands hidden from the
// compiler, far cheaper than reading the control register (stmxcsr alone
// costs about 20 cycles):
//
//   mode            1 + 3*2^-54          -1 - 3*2^-54
//   to nearest      1 + 2^-52 (above)    -1 - 2^-52 (below)
//   toward zero     1                    -1
//   toward +inf     1 + 2^-52 (above)    -1
//   toward -inf     1                    -1 - 2^-52 (below)
//
// No subnormal is involved, so flush-to-zero and denormals-are-zero do not
// change the answer. Like almost every interval operation, it raises the
// inexact status flag; nothing else changes.
// The hardware's own: its additions, whatever back end the library rounds
// by (the mode-free back end's AddAtRunTime rounds in the library's field).
inline unsigned int HardwareRoundingFieldByArithmetic() {
  double one = 1.0, minusOne = -1.0, tiny = 0x3p-54, alsoTiny = 0x3p-54;
  HideFromOptimizer(one, minusOne, tiny, alsoTiny);
  double above = Plainly<Operation::kAdd>(one, tiny);
  double below = Plainly<Operation::kSubtract>(minusOne, alsoTiny);
  HideFromOptimizer(above, below);
  const bool roundsUp = above > 1.0, roundsDown = below < -1.0;
  if (roundsUp) return roundsDown ? _RC_NEAR : _RC_UP;
  return roundsDown ? _RC_DOWN : _RC_CHOP;
}

inline unsigned int RoundingFieldByArithmetic() {
#if defined(NUXEXP_SOFT_ROUNDING)
  // The arithmetic rounds as the library's own field says.
  return ThreadRoundingDirection() << 8;
#else
  return HardwareRoundingFieldByArithmetic();
#endif
}

#if defined(__i386__) || defined(NUXEXP_INTERNAL_X87_ROUNDING)
// The x87 unit (long double, parts of libm, glibc's fegetround) has a field
// of its own in bits 10-11 of its control word, in the same encoding as the
// abstract field. Its two instructions are the costly part of a switch: on
// some processors (AMD Zen 5 among them) a loop that holds fnstcw or fldcw
// runs several times slower at some code placements than at others, which
// is why x86-64 leaves the word alone unless asked (see NUXExpExport.h).
inline constexpr unsigned int kX87Shift = 10 - 8;

inline unsigned int X87RoundingField() {
  unsigned short word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return (word >> kX87Shift) & _MCW_RC;
}

inline void WriteX87RoundingField(unsigned int field) {
  unsigned short word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  word = static_cast<unsigned short>((word & ~(_MCW_RC << kX87Shift)) | (field << kX87Shift));
  __asm__ volatile("fldcw %0" : : "m"(word));
}
#endif

#if !defined(_WIN32)
// Sets the rounding field of the unit that rounds doubles, leaving all its
// other bits as they were.
inline void WriteRoundingField(unsigned int field) {
#if defined(NUXEXP_SOFT_ROUNDING)
  ThreadRoundingDirection() = field >> 8;
#elif defined(__x86_64__) || defined(__i386__)
  // SSE2 does the double arithmetic; its field is MXCSR bits 13-14, in the
  // same encoding as the abstract field (00 near, 01 down, 10 up, 11 chop).
  // Read, then written: the status flags raised since are kept.
  constexpr unsigned int kMxcsrShift = 13 - 8;
  _mm_setcsr((_mm_getcsr() & ~(_MCW_RC << kMxcsrShift)) | (field << kMxcsrShift));
#if defined(__i386__) || defined(NUXEXP_INTERNAL_X87_ROUNDING)
  // There the x87 unit follows, so that both units round alike: on 32-bit
  // x86 doubles may be computed on it.
  WriteX87RoundingField(field);
#endif
#else
  // <cfenv> names the directions with values of its own, indexed here by
  // field >> 8. Not static: g++ would make a static local of an inline
  // function a GNU unique symbol (see NUXEXP_INTERNAL_TABLE).
  constexpr int kDirectionOfField[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  std::fesetround(kDirectionOfField[field >> 8]);
#endif
}
#endif

// The contract of _controlfp_s(&word, value, mask), for the bits the library
// uses: with mask 0 nothing changes; with mask _MCW_RC the rounding field
// becomes value & _MCW_RC and every other bit of the thread's floating-point
// state stays as it was. *word receives the control word after the call;
// outside Windows it holds only the rounding field, the one thing the
// library looks at, read from the arithmetic. Returns 0. The seam counts a
// call with a mask as one write (what it reads to keep the other bits is
// part of writing) and a call without one as one read.
inline int ControlFloatingPoint(unsigned int* word, unsigned int value, unsigned int mask) {
#if defined(_WIN32)
  if ((mask & _MCW_RC) != 0) {
    NoteControlWrite();
  } else {
    NoteControlRead();
  }
  return _controlfp_s(word, value, mask & _MCW_RC);
#else
  if ((mask & _MCW_RC) == 0) {
    NoteControlRead();
    *word = RoundingFieldByArithmetic();
    return 0;
  }
  NoteControlWrite();
  const unsigned int field = value & _MCW_RC;
  WriteRoundingField(field);
  *word = field;
  return 0;
#endif
}

// Is double arithmetic rounding toward minus infinity? The operators' one
// question, answered by a single subtraction (see above):
//
//   mode             -1 - 2^-60
//   to nearest       -1
//   toward zero      -1
//   toward +inf      -1
//   toward -inf      -1 - 2^-52   (the next double below -1)
//
inline bool RoundsTowardMinusInfinity() {
  NoteControlRead();
#if defined(NUXEXP_SOFT_ROUNDING)
  // The library's own field, which only the library's code writes: a plain
  // read is as good as the probe.
  return ThreadRoundingDirection() == (_RC_DOWN >> 8);
#else
  return SubtractOpaquely(-1.0, 0x1p-60) < -1.0;
#endif
}

// The write, out of line: inside a guard it is the rare case, and inlined
// into every operator it would crowd the arithmetic out of the caller's
// instruction cache.
__attribute__((noinline, cold)) inline void SwitchToMinusInfinity() {
  unsigned int ignored = 0;
  ControlFloatingPoint(&ignored, _RC_DOWN, _MCW_RC);
}

#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING) && !defined(NDEBUG)
// The mode-free operators' error-free transformations hold only where the
// hardware rounds to nearest: under a caller's directed hardware mode
// their bounds could exclude the exact value (NUXExpFilter::Sign sets the
// hardware to nearest for itself). Each time the library's field is made
// downward, a debug build asks the hardware, by the two additions of the
// table above, and stops with a message where it does not round to
// nearest; a release build pays nothing.
__attribute__((noinline, cold)) inline void RequireHardwareRoundingToNearest() {
  if (HardwareRoundingFieldByArithmetic() == _RC_NEAR) return;
  std::fputs(
      "NUXExpIntervalArithmetic: the mode-free back end needs the hardware to round to "
      "nearest\n",
      stderr);
  std::abort();
}
#endif

// Rounding toward minus infinity from here on: one read, and one write only
// when another mode is in force. Never restores.
inline void MakeRoundingTowardMinusInfinity() {
#if defined(NUXEXP_SOFT_ROUNDING)
  // There the write is one store to the library's own field: inline, it
  // costs less than a call, around which the caller would keep every live
  // bound in a register that the call preserves, or on the stack.
  if (__builtin_expect(!RoundsTowardMinusInfinity(), 0)) {
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING) && !defined(NDEBUG)
    RequireHardwareRoundingToNearest();
#endif
    unsigned int ignored = 0;
    ControlFloatingPoint(&ignored, _RC_DOWN, _MCW_RC);
  }
  // The field now says downward. Told so, the compiler drops the direction
  // tests of the rounded primitives that follow, until something may write
  // memory.
  if (ThreadRoundingDirection() != (_RC_DOWN >> 8)) __builtin_unreachable();
#else
  if (__builtin_expect(!RoundsTowardMinusInfinity(), 0)) SwitchToMinusInfinity();
#endif
}

// What a SubnormalsKept scope sets aside besides the flush bits: nothing,
// or the hardware's own rounding field too, made round-to-nearest for the
// life of the scope. The mode-free back end's error-free transformations
// hold only where the hardware rounds to nearest, whatever mode the caller
// gave it; its filter pass asks for that. In the same register as the
// flush bits on x86 (MXCSR bits 13-14) and aarch64 (FPCR bits 22-23), each
// 0 for to nearest. (On RISC-V that back end names the rounding in each
// instruction, and the hardware's mode does not matter.)
enum class HardwareRounding { kAsItIs, kToNearest };

// Flush-to-zero and denormals-are-zero, set aside for the life of the
// object and given back after it. A caller's -ffast-math sets both at
// startup on x86 (MXCSR bits 15 and 6), and on aarch64 its FZ bit (FPCR bit
// 24). Flushed, a result below 2^-1022 becomes zero whichever way it was to
// be rounded, and a subnormal operand reads as zero: an upper bound falls
// below the exact value. The filter's tight pass runs inside one. Whether
// anything flushes is read from the control register, which is written
// only where something does; asked of the arithmetic instead, the question
// would take a subnormal operand, which many processors compute slowly,
// in a microcode assist, where nothing flushes. Elsewhere nothing flushes.
class SubnormalsKept {
#if defined(__x86_64__) || defined(__i386__)
#define NUXEXP_INTERNAL_KEEPS_CONTROL_BITS 1
  static constexpr std::uint64_t kFlushBits = 0x8040;     // FTZ, DAZ
  static constexpr std::uint64_t kRoundingBits = 0x6000;  // RC
  static std::uint64_t Control() { return _mm_getcsr(); }
  static void SetControl(std::uint64_t word) { _mm_setcsr(static_cast<unsigned int>(word)); }
#elif defined(__aarch64__)
#define NUXEXP_INTERNAL_KEEPS_CONTROL_BITS 1
  static constexpr std::uint64_t kFlushBits = std::uint64_t{1} << 24;     // FZ
  static constexpr std::uint64_t kRoundingBits = std::uint64_t{3} << 22;  // RMode
  static std::uint64_t Control() {
    std::uint64_t word;
    __asm__ volatile("mrs %0, fpcr" : "=r"(word));
    return word;
  }
  static void SetControl(std::uint64_t word) { __asm__ volatile("msr fpcr, %0" : : "r"(word)); }
#endif

 public:
  explicit SubnormalsKept(HardwareRounding rounding = HardwareRounding::kAsItIs) {
#if defined(NUXEXP_INTERNAL_KEEPS_CONTROL_BITS)
    const std::uint64_t setAside =
        kFlushBits | (rounding == HardwareRounding::kToNearest ? kRoundingBits : 0);
    _SetAside = Control() & setAside;
    if (__builtin_expect(_SetAside != 0, 0)) SetControl(Control() & ~setAside);
#else
    static_cast<void>(rounding);
#endif
  }
  ~SubnormalsKept() {
#if defined(NUXEXP_INTERNAL_KEEPS_CONTROL_BITS)
    // Read, then write: every other bit, the status flags raised meanwhile
    // among them, stays as it is.
    if (__builtin_expect(_SetAside != 0, 0)) SetControl(Control() | _SetAside);
#endif
  }
  SubnormalsKept(const SubnormalsKept&) = delete;
  SubnormalsKept& operator=(const SubnormalsKept&) = delete;

 private:
#if defined(NUXEXP_INTERNAL_KEEPS_CONTROL_BITS)
  std::uint64_t _SetAside = 0;
#endif
};

// The filter's second pass in one read and one write of MXCSR each way,
// where that one register holds both the rounding field and the flush bits
// and nothing else needs to follow (x86 outside Windows, the hardware's
// rounding, no x87 word kept in step): rounding toward minus infinity,
// flush-to-zero and denormals-are-zero clear, for the life of the object;
// then every control bit as it was, and every status flag raised meanwhile
// kept. Elsewhere the pass makes the same state from SubnormalsKept, an
// NUXExpRounding guard and the operators' switch, which read and write more
// often; what each costs: stmxcsr about 20 cycles, ldmxcsr more.
#if defined(__x86_64__) && !defined(_WIN32) && !defined(NUXEXP_SOFT_ROUNDING) && \
    !defined(NUXEXP_INTERNAL_X87_ROUNDING)
#define NUXEXP_INTERNAL_ONE_WORD_MODE_AND_FLUSH 1
class DownwardWithSubnormalsKept {
 public:
  DownwardWithSubnormalsKept() : _Original(_mm_getcsr()) {
    NoteControlRead();
    const unsigned int guarded = (_Original & ~(kRoundingBits | kFlushBits)) | kDownward;
    if (__builtin_expect(guarded != _Original, 1)) {
      NoteControlWrite();
      _mm_setcsr(guarded);
    }
  }
  ~DownwardWithSubnormalsKept() {
    if (__builtin_expect((_Original & (kRoundingBits | kFlushBits)) == kDownward, 0)) return;
    NoteControlWrite();
    _mm_setcsr((_Original & ~kStatusBits) | (_mm_getcsr() & kStatusBits));
  }
  DownwardWithSubnormalsKept(const DownwardWithSubnormalsKept&) = delete;
  DownwardWithSubnormalsKept& operator=(const DownwardWithSubnormalsKept&) = delete;

 private:
  static constexpr unsigned int kRoundingBits = 0x6000;  // bits 13-14
  static constexpr unsigned int kDownward = 0x2000;
  static constexpr unsigned int kFlushBits = 0x8040;  // FTZ, DAZ
  static constexpr unsigned int kStatusBits = 0x3F;   // the six sticky flags
  const unsigned int _Original;
};
#endif

// Where a flush can touch an operation: somewhere below 2^-969 in
// magnitude (2^-400 in the mode-free back end, below). With every operand and every result at or
// above it, nothing subnormal is read or formed:
//
//   operation   what keeps subnormals away
//   a + b       the exact sum is a multiple of the smaller operand's unit,
//   a - b       at least 2^-1021, so a tiny one cannot occur; so is the
//               error of the rounded sum that the mode-free back end forms
//   a * b       results tested; the mode-free back end forms error terms
//   a / b       only of operands in [2^-485, 2^485), and scales the rest
//   sqrt(a)     the root of a normal operand is normal; the mode-free back
//               end scales the operand first
//
// Every rounded operation tests its operands and results against it and,
// where one falls below, computes again inside SubnormalsKept, out of line.
// The test is on the high words of the magnitudes (MagnitudeWordsOf).
// Where nothing flushes it is false, and compiled away.
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
inline constexpr bool kSubnormalsMayFlush = true;
#else
inline constexpr bool kSubnormalsMayFlush = false;
#endif

// The least magnitude that no flush can touch, as its exponent: 2^-969 for
// the hardware's rounding. The mode-free back end's error terms are finer:
// the error of a product (or the remainder of a quotient) of moderate
// values is a multiple of the product of their units, which can be
// subnormal where the result is below about 2^-917; at or above 2^-400
// every error term that it forms is a multiple of 2^-904 at least.
#if defined(NUXEXP_INTERNAL_ERROR_FREE_ROUNDING)
inline constexpr int kLeastFlushSafeExponent = -400;
#else
inline constexpr int kLeastFlushSafeExponent = -969;
#endif

// Whether a bound of these pairs is below that magnitude, on every
// target: m - (the high word of the power of two) is negative.
inline HighWords BelowFlushSafe(HighWords magnitudes) {
  return magnitudes - ((1023 + kLeastFlushSafeExponent) << 20);
}
NUXEXP_INTERNAL_ALWAYS_INLINE bool AnyBelowFlushSafe(BoundPair a, BoundPair b) {
  return AnySignBit(BelowFlushSafe(MagnitudeWordsOf(a, b)));
}
NUXEXP_INTERNAL_ALWAYS_INLINE bool AnyBelowFlushSafe(BoundPair a) {
  return AnyBelowFlushSafe(a, a);
}
NUXEXP_INTERNAL_ALWAYS_INLINE bool AnyBelowFlushSafe(BoundPair a, BoundPair b, BoundPair c) {
  return AnySignBit(BelowFlushSafe(MagnitudeWordsOf(a, b)) |
                    BelowFlushSafe(MagnitudeWordsOf(c, c)));
}

// The same where something may flush; elsewhere false.
template <typename... Pairs>
NUXEXP_INTERNAL_ALWAYS_INLINE bool MayMeetFlushing(Pairs... pairs) {
  return kSubnormalsMayFlush && AnyBelowFlushSafe(pairs...);
}

// Where the bounds of an operation are computed: anywhere, where every
// operator makes the mode downward itself and tests its operands and
// results against a flush; or inside the filter's second pass, whose guard
// has made the mode downward and set flushing aside (SubnormalsKept) once
// for the whole formula. There, with the same bound formulas, neither the
// probe nor the test is compiled.
enum class Surroundings { kAnywhere, kGuarded };

template <typename... Pairs>
NUXEXP_INTERNAL_ALWAYS_INLINE bool MayMeetFlushing(Surroundings where, Pairs... pairs) {
  return where == Surroundings::kAnywhere && MayMeetFlushing(pairs...);
}

// `compute(operands...)` again with subnormals kept: out of line and cold,
// for the operations that MayMeetFlushing singles out. The operands are
// passed by value, in registers: a lambda that captured them by reference
// would make the caller keep them in memory on the fast path too.
//   KeepingSubnormals<SumBounds>(x, y)
template <auto compute, typename... Operands>
__attribute__((noinline, cold)) auto KeepingSubnormals(Operands... operands) {
  const SubnormalsKept kept;
  return compute(operands...);
}

}  // namespace NUXExpPlatform

NUXEXP_END_NAMESPACE

#endif  // NUXEXP_INTERNAL_CONTROL_WORD_H_
