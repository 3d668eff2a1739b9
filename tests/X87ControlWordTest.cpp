// The x87 control word on x86: on x86-64 the library's rounding field is
// MXCSR's, and the x87 word stays as the caller left it, bit for bit, unless
// the build asks for NUXEXP_X87_ROUNDING; then its field follows the
// library's writes, and a guard gives each unit back the field it had. On
// 32-bit x86 the field always follows, since doubles may be computed on the
// x87 unit there. Whatever the platform, NUXExpFilter::Sign leaves both units
// exactly as it found them. Each case runs from every pairing of an x87 mode
// with an MXCSR mode, so that a guard or a switch that takes one unit's mode
// for the other's shows.
#include <cfenv>

#include "NUXExpFilter.h"
#include "NUXExpIntervalFunctions.h"
#include "RoundingTestSupport.h"

// Windows' C runtime owns its x87 word, and the mode-free back end never
// writes the hardware's.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32) && !defined(NUXEXP_SOFT_ROUNDING)

namespace {

// On 32-bit x86 the library keeps both units in step by design: a switch
// writes both fields, and a guard gives both MXCSR's mode back. A caller who
// set the two units apart finds them in step again after a guard that wrote
// anything, so there a guard's scope restores both units only when they
// began in step; the filter alone promises every bit back from any pairing.
#if defined(__i386__)
constexpr bool kUnitsKeptInStep = true;
#else
constexpr bool kUnitsKeptInStep = false;
#endif

#if defined(NUXEXP_X87_ROUNDING) || defined(__i386__)
constexpr bool kX87Follows = true;
#else
constexpr bool kX87Follows = false;
#endif

constexpr unsigned int kX87RoundingBits = 0x0C00;
// Precision control at 53 bits instead of 64, and every exception still
// masked: bits that the library must keep, and that trap nothing.
constexpr unsigned short kX87OtherBits = 0x027F;

unsigned short ReadX87Word() {
  unsigned short word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void WriteX87Word(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

void SetUnits(Mode x87, Mode sse) {
  WriteX87Word(static_cast<unsigned short>(kX87OtherBits | kFieldOfMode[x87] << 10));
  _mm_setcsr((_mm_getcsr() & ~0x6000u) | kFieldOfMode[sse] << 13);
}

// What a case does to the library's mode.
enum class Effect {
  kNone,           // reads or writes nothing
  kSwitches,       // makes `target` the mode in force, writing only if it is not
  kGuardRestores,  // a guard's scope: both units end as they began (on 32-bit x86
                   // only when they began in step)
  kKeepsAll        // whatever it writes, both units end as they began, always
};

struct X87Case {
  const char* name;
  void (*run)();
  Effect effect;
  Mode target;
};

NUXExpInterval Operand(double lower, double upper) {
  return NUXExpInterval(Opaque(lower), Opaque(upper));
}

void Keep(const NUXExpInterval& x) {
  volatile double sink = x.LowerBound();
  (void)sink;
}

// a * a - b, from arguments the compiler cannot see: 3 and 8 are decided by
// the first pass, which touches no control register; 3 and 9 only by the
// second, exactly zero, under the filter's own guard.
NUXExpSign_t SquareMinus(double a, double b) {
  return NUXExpFilter::Sign([](auto x, auto y) { return x * x - y; }, Opaque(a), Opaque(b));
}

constexpr Mode kDown = NUXExpRounding::MinusInfinityMode;

const X87Case kCases[] = {
    {"SetNearestMode", NUXExpRounding::SetNearestMode, Effect::kSwitches,
     NUXExpRounding::NearestMode},
    {"SetTowardZeroMode", NUXExpRounding::SetTowardZeroMode, Effect::kSwitches,
     NUXExpRounding::TowardZeroMode},
    {"SetMinusInfinityMode", NUXExpRounding::SetMinusInfinityMode, Effect::kSwitches, kDown},
    {"SetPlusInfinityMode", NUXExpRounding::SetPlusInfinityMode, Effect::kSwitches,
     NUXExpRounding::PlusInfinityMode},
    {"x += y", [] { Keep(Operand(0.1, 0.2) += Operand(0.3, 0.4)); }, Effect::kSwitches, kDown},
    {"x -= y", [] { Keep(Operand(0.1, 0.2) -= Operand(0.3, 0.4)); }, Effect::kSwitches, kDown},
    {"x *= y", [] { Keep(Operand(0.1, 0.2) *= Operand(-0.3, 0.4)); }, Effect::kSwitches, kDown},
    {"x /= y", [] { Keep(Operand(0.1, 0.2) /= Operand(0.3, 0.4)); }, Effect::kSwitches, kDown},
    {"x * d", [] { Keep(Operand(0.1, 0.2) * Opaque(3.0)); }, Effect::kSwitches, kDown},
    {"Square", [] { Keep(Square(Operand(-0.1, 0.2))); }, Effect::kSwitches, kDown},
    {"Sqrt", [] { Keep(Sqrt(Operand(2.0, 3.0))); }, Effect::kSwitches, kDown},
    {"-x, Abs, Min, Max, Hull",
     [] {
       const NUXExpInterval x = Operand(-0.1, 0.2), y = Operand(0.3, 0.4);
       Keep(-x);
       Keep(Abs(x));
       Keep(Min(x, y));
       Keep(Max(x, y));
       Keep(Hull(x, y));
     },
     Effect::kNone, kDown},
    {"{ guard; x += y; }",
     [] {
       NUXExpRounding guard;
       Keep(Operand(0.1, 0.2) += Operand(0.3, 0.4));
     },
     Effect::kGuardRestores, kDown},
    {"guard, a setter, ResetOriginalMode, another setter",
     [] {
       NUXExpRounding guard;
       NUXExpRounding::SetPlusInfinityMode();
       guard.ResetOriginalMode();
       NUXExpRounding::SetTowardZeroMode();
     },
     Effect::kGuardRestores, kDown},
    {"nested guards",
     [] {
       NUXExpRounding outer;
       NUXExpRounding::SetTowardZeroMode();
       NUXExpRounding inner;
       Keep(Operand(0.1, 0.2) *= Operand(0.3, 0.4));
     },
     Effect::kGuardRestores, kDown},
    {"a copy made after a switch restores what its source captured",
     [] {
       NUXExpRounding original;
       Keep(Operand(0.1, 0.2) += Operand(0.3, 0.4));
       NUXExpRounding copy(original);
       NUXExpRounding assigned;
       assigned = original;
       NUXExpRounding::SetPlusInfinityMode();
     },
     Effect::kGuardRestores, kDown},
    {"Sign decided by the first pass", [] { EXPECT_EQ(SquareMinus(3.0, 8.0), NUXExpPositive); },
     Effect::kKeepsAll, kDown},
    {"Sign decided by the second pass", [] { EXPECT_EQ(SquareMinus(3.0, 9.0), NUXExpZero); },
     Effect::kKeepsAll, kDown},
};

using X87ControlWordTest = RoundingModeTest;

TEST_F(X87ControlWordTest, EachUnitKeepsOrFollowsItsField) {
  const unsigned short saved = ReadX87Word();
  for (const X87Case& c : kCases) {
    for (Mode x87 : kAllModes) {
      for (Mode sse : kAllModes) {
        if (kUnitsKeptInStep && c.effect == Effect::kGuardRestores && x87 != sse) continue;
        SCOPED_TRACE(testing::Message()
                     << c.name << ", x87 " << ModeName(x87) << ", MXCSR " << ModeName(sse));
        SetUnits(x87, sse);
        const ControlState before = ReadControlState();
        c.run();
        const ControlState after = ReadControlState();
        ControlState expected = before;
        if (c.effect == Effect::kSwitches && c.target != sse) {
          expected.sse = (before.sse & ~0x6000u) | kFieldOfMode[c.target] << 13;
          if (kX87Follows) {
            expected.x87 = (before.x87 & ~kX87RoundingBits) | kFieldOfMode[c.target] << 10;
          }
        }
        EXPECT_EQ(after, expected);
      }
    }
  }
  WriteX87Word(saved);
  std::fesetround(FE_TONEAREST);
}

#if defined(__GLIBC__)
// What a caller sees through glibc's fegetround, which reads the x87 word:
// by default the mode it set there, inside a guard too; with
// NUXEXP_X87_ROUNDING (and on 32-bit x86) the library's inside, and its own
// again after: on 32-bit x86 only when it set both units alike, since the
// guard gives both MXCSR's mode back.
TEST_F(X87ControlWordTest, FegetroundInsideAndAfterAGuard) {
  const unsigned short saved = ReadX87Word();
  for (Mode x87 : kAllModes) {
    if (kUnitsKeptInStep && x87 != NUXExpRounding::NearestMode) continue;
    SCOPED_TRACE(ModeName(x87));
    SetUnits(x87, NUXExpRounding::NearestMode);
    {
      NUXExpRounding guard;
      Keep(Operand(0.1, 0.2) += Operand(0.3, 0.4));
      EXPECT_EQ(std::fegetround(), kDirectionOfMode[kX87Follows ? kDown : x87]);
    }
    EXPECT_EQ(std::fegetround(), kDirectionOfMode[x87]);
    EXPECT_EQ(ModeInForce(), NUXExpRounding::NearestMode);
  }
  WriteX87Word(saved);
  std::fesetround(FE_TONEAREST);
}
#endif

}  // namespace

#endif
