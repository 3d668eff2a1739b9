// Private: the calling thread's rounding-control field, reached through one
// function with the contract of the C runtime's _controlfp_s.
//
// The field is two bits, selected by _MCW_RC:
//   _RC_NEAR 0x000   to nearest
//   _RC_DOWN 0x100   toward minus infinity
//   _RC_UP   0x200   toward plus infinity
//   _RC_CHOP 0x300   toward zero
// Nothing here is exported: the library is built with hidden visibility.
#ifndef NUXEXP_CONTROL_WORD_H_
#define NUXEXP_CONTROL_WORD_H_

#include "NUXExpFpBarrier.h"

#if defined(_WIN32)
#include <float.h>  // _controlfp_s and the field constants
#elif defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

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
// write of the control state made by the library's own code.
extern thread_local unsigned long controlReads;
extern thread_local unsigned long controlWrites;
inline void NoteControlRead() { ++controlReads; }
inline void NoteControlWrite() { ++controlWrites; }
#else
inline void NoteControlRead() {}
inline void NoteControlWrite() {}
#endif

// The contract of _controlfp_s(&word, value, mask), for the bits the library
// uses: with mask 0 nothing changes; with mask _MCW_RC the rounding field
// becomes value & _MCW_RC and every other bit of the thread's floating-point
// state stays as it was. *word receives the control word after the call;
// outside Windows it holds only the rounding field, the one thing the
// library looks at. Returns 0. The seam counts a call with a mask as one
// write (what it reads to keep the other bits is part of writing) and a call
// without one as one read.
inline int ControlFloatingPoint(unsigned int* word, unsigned int value, unsigned int mask) {
#if defined(_WIN32)
  if ((mask & _MCW_RC) != 0) {
    NoteControlWrite();
  } else {
    NoteControlRead();
  }
  return _controlfp_s(word, value, mask & _MCW_RC);
#elif defined(__x86_64__) || defined(__i386__)
  // SSE2 does the double arithmetic; its rounding field is MXCSR bits 13-14,
  // in the same encoding as the abstract field (00 near, 01 down, 10 up,
  // 11 chop). The x87 unit (long double, libm internals) has its own field in
  // bits 10-11 of its control word and follows every write, so both units
  // always round the same way.
  constexpr unsigned int kMxcsrShift = 13 - 8;
  constexpr unsigned int kX87Shift = 10 - 8;
  if ((mask & _MCW_RC) != 0) {
    NoteControlWrite();
    const unsigned int field = value & _MCW_RC;
    _mm_setcsr((_mm_getcsr() & ~(_MCW_RC << kMxcsrShift)) | (field << kMxcsrShift));
    unsigned short x87 = 0;
    __asm__ volatile("fnstcw %0" : "=m"(x87));
    x87 = static_cast<unsigned short>((x87 & ~(_MCW_RC << kX87Shift)) | (field << kX87Shift));
    __asm__ volatile("fldcw %0" : : "m"(x87));
    *word = field;
    return 0;
  }
  NoteControlRead();
  *word = (_mm_getcsr() >> kMxcsrShift) & _MCW_RC;
  return 0;
#else
  // <cfenv> names the four directions with values of its own; one table each
  // way, in the order of the abstract field.
  static constexpr int kDirectionOfField[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  if ((mask & _MCW_RC) != 0) {
    NoteControlWrite();
    std::fesetround(kDirectionOfField[(value & _MCW_RC) >> 8]);
    *word = value & _MCW_RC;
    return 0;
  }
  NoteControlRead();
  const int direction = std::fegetround();
  unsigned int field = _RC_NEAR;
  if (direction == FE_DOWNWARD) field = _RC_DOWN;
  if (direction == FE_UPWARD) field = _RC_UP;
  if (direction == FE_TOWARDZERO) field = _RC_CHOP;
  *word = field;
  return 0;
#endif
}

// Is double arithmetic rounding toward minus infinity? Asked of the
// arithmetic itself, the unit that actually rounds doubles (MXCSR on x86-64,
// FPCR on aarch64), so a mode set by other code through that unit alone is
// seen. One subtraction, far cheaper than reading the control register:
//
//   mode             -1 - 2^-60
//   to nearest       -1
//   toward zero      -1
//   toward +inf      -1
//   toward -inf      -1 - 2^-52   (the next double below -1)
//
// The operands are hidden from the compiler so that the answer is computed
// at run time. Like almost every interval operation, it raises the inexact
// status flag; no other flag, and nothing else, changes.
inline bool RoundsTowardMinusInfinity() {
  NoteControlRead();
  return SubtractAtRunTime(-1.0, 0x1p-60) < -1.0;
}

// Rounding toward minus infinity from here on: one read, and one write only
// when another mode is in force. Never restores.
inline void MakeRoundingTowardMinusInfinity() {
  if (!RoundsTowardMinusInfinity()) {
    unsigned int ignored = 0;
    ControlFloatingPoint(&ignored, _RC_DOWN, _MCW_RC);
  }
}

}  // namespace NUXExpPlatform

#endif  // NUXEXP_CONTROL_WORD_H_
