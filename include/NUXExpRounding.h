/// @file
/// @brief Rounding direction of the calling thread: read it, switch it lazily, put it
/// back when a scope ends, and report when it is not the one a predicate needs.
#ifndef NUXEXP_ROUNDING_H_
#define NUXEXP_ROUNDING_H_

#include <cstdint>

#include "NUXExpExport.h"

NUXEXP_BEGIN_NAMESPACE

/// @brief The guard of the calling thread's rounding direction, and its setters and
/// checks.
///
/// The rounding direction is per-thread processor state. Every member acts on
/// the calling thread only; nothing here locks, allocates or keeps state beyond
/// the captured mode of a guard object.
///
///     {
///       NUXExpRounding guard;                   // remembers, say, NearestMode
///       NUXExpRounding::SetMinusInfinityMode();  // or any interval operator
///       ...
///     }                                         // NearestMode is in force again
class NUXEXP_API NUXExpRounding {
 public:
  /// The four IEEE 754 rounding directions. The numbering is the library's
  /// own and does not follow the order of the hardware field.
  enum RoundingMode : std::int32_t {
    NearestMode = 0,        ///< to nearest, ties to even
    TowardZeroMode = 1,     ///< toward zero
    MinusInfinityMode = 2,  ///< toward minus infinity: what the operators need
    PlusInfinityMode = 3,   ///< toward plus infinity
  };

  /// Captures the mode in force on the calling thread. Reads, never writes.
  NUXExpRounding();
  /// Copies the captured mode of `other`, not the mode in force now.
  NUXExpRounding(const NUXExpRounding& other);
  /// Puts the captured mode back (as ResetOriginalMode()).
  virtual ~NUXExpRounding();
  /// Takes over the captured mode of `other`; the control state is untouched.
  NUXExpRounding& operator=(const NUXExpRounding& other);

  /// Makes the captured mode the one in force, writing only if it is not.
  /// May be called any number of times.
  void ResetOriginalMode();

  ///@{
  /// Make a mode the one in force on the calling thread: one read of the
  /// control state, and one write only when another mode is in force.
  ///
  ///     NUXExpRounding::SetMinusInfinityMode();  // now 1.0/3.0 rounds down
  static void SetNearestMode();
  static void SetTowardZeroMode();
  static void SetMinusInfinityMode();
  static void SetPlusInfinityMode();
  ///@}

  ///@{
  /// Report a wrong mode: interval predicates need MinusInfinityMode,
  /// rational predicates NearestMode. When the mode in force is another one,
  /// a header goes to standard output (no line end), a description of the mode
  /// in force to standard error, then standard output is flushed. Silent when
  /// the mode is right; the mode is never changed.
  ///
  ///     NUXExpRounding::CheckRoundingForInterval();  // silent under a guard after an operator
  static void CheckRoundingForInterval();
  static void CheckRoundingForRational();
  ///@}

 private:
  friend class NUXExpRoundingTestPeer;

  // The mode in force on the calling thread.
  static RoundingMode _GetRoundingMode();
  // Write the mode unconditionally.
  static void _SetNearestMode();
  static void _SetTowardZeroMode();
  static void _SetMinusInfinityMode();
  static void _SetPlusInfinityMode();

  RoundingMode _OriginalMode;
#if defined(NUXEXP_INTERNAL_X87_ROUNDING)
  // The x87 unit's own field when the guard was made (see NUXExpExport.h),
  // in the padding beside _OriginalMode: the guard's size is the same.
  std::uint32_t _OriginalX87Field;
#endif
};

// A guard is its vtable pointer and its capture, in every form: a client
// compiled without NUXEXP_X87_ROUNDING still makes room for one of the
// library compiled with it.
static_assert(sizeof(NUXExpRounding) == 2 * sizeof(void*), "the guard's size is part of its ABI");

NUXEXP_END_NAMESPACE

#if defined(NUXEXP_HEADER_ONLY)
#include "NUXExpInternal/NUXExpRoundingImpl.h"
#endif

#endif  // NUXEXP_ROUNDING_H_
